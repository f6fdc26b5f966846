/*
 * Checks that each analysis view pops up on the first result of a run but respects the user's
 * choices otherwise. Each case builds a view hidden and starts a run, then feeds a result after
 * the same sequence of steps. The steps are: start of run, user close, end of run, and start of
 * the next run. Only the first result after onAnalyzing(true) may show the view.
 */
#include "membranetestwidget.h"
#include "noisereportwidget.h"
#include "resistanceestimationwidget.h"
#include "spectrumwidget.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A view and a way to hand it one result.
struct ViewCase {
    // The name is used only in SCOPED_TRACE to tell failing cases apart.
    const char* name;
    // Creates a fresh, still hidden view.
    std::function<std::unique_ptr<AnalysisWidget>()> make;
    // Passes the view one result of its own type; this callback is called four times per case.
    std::function<void(AnalysisWidget&)> result;
};

TEST(AnalysisViews, FirstResultOfARunShowsAClosedDockLaterOnesDoNot) {
    const ViewCase cases[] = {
        {"noise report",
         [] {
             auto view = std::make_unique<NoiseReportWidget>();
             // The noise report has to be initialised before it accepts a result; the other views
             // take their channel count in the constructor.
             view->init(1, 1);
             return std::unique_ptr<AnalysisWidget>(std::move(view));
         },
         [](AnalysisWidget& v) {
             static_cast<NoiseReportWidget&>(v).onResult({{{1, 5, "V"}}, {{1, 5, "V"}}, {{1, 5, "A"}}, {{1, 5, "A"}}});
         }},
        {"spectrum", [] { return std::unique_ptr<AnalysisWidget>(new SpectrumWidget(1)); },
         [](AnalysisWidget& v) { static_cast<SpectrumWidget&>(v).showResult({{0, 1}, {0, 1}, {0, 1}, "pA", "mV"}); }},
        {"resistance estimation", [] { return std::unique_ptr<AnalysisWidget>(new ResistanceEstimationWidget(1)); },
         [](AnalysisWidget& v) { static_cast<ResistanceEstimationWidget&>(v).onResult(1e9); }},
        {"membrane test", [] { return std::unique_ptr<AnalysisWidget>(new MembraneTestWidget(1)); },
         [](AnalysisWidget& v) { static_cast<MembraneTestWidget&>(v).onResult({2e9, 1e6, 1e9, 3e-12}); }},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AnalysisWidget> view = c.make();
        EXPECT_FALSE(view->isVisible());
        view->onAnalyzing(true);
        c.result(*view);
        EXPECT_TRUE(view->isVisible()) << "first result of the run";
        // close() stands in for the user closing the dock.
        view->close();
        c.result(*view);
        EXPECT_FALSE(view->isVisible()) << "closed by the user during the run";
        // Ending the run resets nothing visible; the next check shows that results arriving
        // between runs leave the view hidden.
        view->onAnalyzing(false);
        c.result(*view);
        EXPECT_FALSE(view->isVisible()) << "after the run";
        view->onAnalyzing(true);
        c.result(*view);
        EXPECT_TRUE(view->isVisible()) << "first result of the next run";
    }
}

} // namespace
