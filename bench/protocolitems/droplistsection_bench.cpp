// A "phases" section of 500 step items, each level and duration linked to one of 10
// controls: read into a fresh stimulus list, and written from one.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "commlib.h"
#include "krylmanager.h"
#include "protocoldropcontrolitem.h"
#include "protocolitemctrlmanager.h"
#include "protocolitemdroplist.h"

namespace {

// Each of the 500 items carries two links, one for its level and one for its duration, so a
// complete read leaves 1000 links in the manager.
constexpr int ItemsNum = 500;
// The first half are voltage controls c0 to c4, and the second half are time controls c5 to c9.
constexpr int ControlsNum = 10;

// Connects on the first call only and hands every caller the same library. The object is never
// deleted, and the whole process aborts if the device does not connect.
dvkCommLib::CommLib* demo() {
    static dvkCommLib::CommLib* lib = [] {
        auto* l = new dvkCommLib::CommLib;
        // A bench without its device would time nothing worth reading.
        if (l->connect("Dravik Demo") != dvkCommLib::Success) {
            std::fprintf(stderr, "The demo device did not connect\n");
            std::abort();
        }
        return l;
    }();
    return lib;
}

// Appends three lines at a step field's nesting: the opening tag, the value one tab deeper, then
// the closing tag.
void addValue(QStringList& lines, const QString& key, const QString& value) {
    lines << "\t\t\t\t<" + key + ">" << "\t\t\t\t\t" + value << "\t\t\t\t</" + key + ">";
}

// Five voltage and five time controls, then the items, each level linked (every other one
// negated) and each duration linked.
QString sectionFile(const QString& folder) {
    QStringList lines;
    lines << "<?kryl version=\"1.1\" encoding=\"UTF-8\"?>" << "<voltageprotocols>" << "\t<protocol>"
          << "\t\t<controls>";
    for (int i = 0; i < ControlsNum; ++i) {
        const bool voltage = i < ControlsNum / 2;
        const QString tag = voltage ? "voltagectrl" : "timectrl";
        lines << "\t\t\t<" + tag + ">";
        addValue(lines, "name", QStringLiteral("c%1").arg(i));
        // Control values run from 10 for c0 to 19 for c9.
        addValue(lines, "value", QString::number(10 + i));
        lines << "\t\t\t</" + tag + ">";
    }
    lines << "\t\t</controls>" << "\t\t<phases>";
    for (int i = 0; i < ItemsNum; ++i) {
        // Item i links its level to voltage control c(i mod 5) and its duration to the time
        // control five places later. Odd items negate the level link, so item 7 gets "- c2" and
        // "c7".
        const int v = i % (ControlsNum / 2);
        lines << "\t\t\t<vsteptstep>";
        addValue(lines, "v0", "10");
        addValue(lines, "v0ctrl", (i % 2 != 0 ? "- c" : "c") + QString::number(v));
        addValue(lines, "vstep", "1");
        addValue(lines, "vstepctrl", "0");
        addValue(lines, "t0", "20");
        addValue(lines, "t0ctrl", "c" + QString::number(ControlsNum / 2 + v));
        addValue(lines, "tstep", "0");
        addValue(lines, "tstepctrl", "0");
        addValue(lines, "visible", "true");
        lines << "\t\t\t</vsteptstep>";
    }
    lines << "\t\t</phases>" << "\t</protocol>" << "</voltageprotocols>" << "<currentprotocols>"
          << "</currentprotocols>" << QString();
    const QString path = folder + "/section.kryl";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(lines.join('\n').toUtf8());
    return path;
}

// Both lists share one control manager, so links in the phases resolve against the controls read
// into the controls list. The spin box is declared first, so it is constructed before the lists
// that receive its address.
struct Editor {
    Editor() : ctrl(demo(), &holding, 0), phases(demo(), &holding, 0), manager(&ctrl) {
        ctrl.setCtrlManager(&manager);
        phases.setCtrlManager(&manager);
    }
    // Reads the controls, leaving the reader inside "phases"; false when the file is refused.
    bool readControls(KrylManager& reader) {
        KrylStatus_t s = KrylOk;
        // Each step runs only if the previous one succeeded. The depth arguments follow the file's
        // nesting: the list at 0, the protocol at 1, controls and phases at 2.
        return reader.getNext("voltageprotocols", 0, QString(), s) &&
               reader.getNext("protocol", 1, "voltageprotocols", s) &&
               reader.getNext("controls", 2, "protocol", s) && ctrl.importKryl(&reader, "controls", s, 0, 0) &&
               reader.getNext("phases", 2, "protocol", s);
    }
    QDoubleSpinBox holding;
    CtrlProtocolItemDropList ctrl;
    EpisodicProtocolItemDropList phases;
    ProtocolItemCtrlManager manager;
};

void BM_ReadLinkedPhases(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = sectionFile(dir.path());
    // Only the phases import is timed. Building the editor, loading the file, reading the controls
    // and destroying the editor all happen with the clock paused.
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>();
        KrylManager reader(path, QIODevice::ReadOnly);
        if (!editor->readControls(reader)) {
            state.SkipWithError("controls not read");
            break;
        }
        state.ResumeTiming();
        KrylStatus_t s = KrylOk;
        // A partial read counts as a failure: all 500 items must be present, along with both links
        // of each.
        if (!editor->phases.importKryl(&reader, "phases", s, 0, 0) || editor->phases.count() != ItemsNum ||
            editor->manager.getLinksNum() != 2 * ItemsNum) {
            state.SkipWithError("phases not read whole");
            break;
        }
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ItemsNum);
}
BENCHMARK(BM_ReadLinkedPhases)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WriteLinkedPhases(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = sectionFile(dir.path());
    Editor editor;
    KrylManager reader(path, QIODevice::ReadOnly);
    KrylStatus_t s = KrylOk;
    if (!editor.readControls(reader) || !editor.phases.importKryl(&reader, "phases", s, 0, 0)) {
        state.SkipWithError("phases not read");
        return;
    }
    // Each round exports into a fresh writer holding only a protocol named "p" with an empty
    // phases section, so every round starts from the same state.
    for (auto _ : state) {
        KrylManager writer;
        KrylStatus_t w = KrylOk;
        writer.createProtocolNameSection("p", "voltageprotocols", w);
        writer.createSection("phases", 2, "protocol", w);
        if (!editor.phases.exportKryl(&writer, "phases", w)) {
            state.SkipWithError("phases not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * ItemsNum);
}
BENCHMARK(BM_WriteLinkedPhases)->Unit(benchmark::kMillisecond);

} // namespace

// Falls back to the offscreen platform when none is chosen, so the widgets can be built without a
// display. It also fixes the C locale, so numbers are formatted and parsed the same on every host.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    (void)demo()->disconnect(); // teardown: nothing left to check
    return 0;
}
