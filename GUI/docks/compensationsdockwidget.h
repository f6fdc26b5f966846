#ifndef COMPENSATIONSDOCKWIDGET_H
#define COMPENSATIONSDOCKWIDGET_H

#include <QDockWidget>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

#include "commlib.h"
#include "compensationtables.h"
#include "measurementmetatypes.h"

class CompensationKnob;
class CompensationsGroupBox;
class OffsetCompensationWidget;
class QBoxLayout;
class QSettings;

// The dock through which the user sets the amplifier's compensations channel by channel. It
// builds only the groups and knobs the model offers, keeps each channel's knob values in the
// settings store and sends them at construction; on/off states are held per channel and
// always start off. The offset group's selector selects the channel for the whole dock.
class CompensationsDockWidget : public QDockWidget {
    Q_OBJECT

public:
    explicit CompensationsDockWidget(dvkCommLib::CommLib* lib);
    ~CompensationsDockWidget() override;

    void offsetCompensated(int channel, double value);

    bool isPipetteCompensated(int channel) const;
    bool isMembraneCompensated(int channel) const;
    bool isResistanceCompensated(int channel) const;
    bool isResistanceCorrected(int channel) const;
    bool isResistancePredicted(int channel) const;
    bool isLeakConductanceCompensated(int channel) const;
    bool isCCPipetteCompensated(int channel) const;
    bool isBridgeBalanceCompensated(int channel) const;

    void updateCompensableMax();

signals:
    void compensateOffset(int channelIdx);
    void overrideCompensation(int channelIdx, dvkCommLib::Measurement value);
    void offsetInquiry(int channelIdx);
    void markTagTime(int tagTime);
    void saveTagString(QString tagString);

public slots:
    void onSetClampingModality(int modeIdx);
    void onCompensatePipette(int channelIdx, dvkCommLib::Measurement cp);
    void onCompensateMembrane(int channelIdx, dvkCommLib::Measurement cm, dvkCommLib::Measurement ra);
    void onConfigurationChanged();
    void onChannelSelected(int channelIdx);
    void onRecording(bool flag);

private:
    using Knob_t = compensations::Knob_t;
    using Group_t = compensations::Group_t;

    void buildGroup(Group_t group, std::array<QBoxLayout*, compensations::PlacesNum>& places, QSettings& settings);
    void buildKnob(CompensationsGroupBox* box, Knob_t knob, const dvkCommLib::CompensationControl_t& control,
                   QSettings& settings);
    void sendStoredValues(Knob_t knob);
    // Stores the value of the slot for the channel and sends it; the device must have the
    // channel selected.
    void applyValue(Knob_t knob, int channel, double value);
    void onValueChanged(Knob_t knob, double value);
    void onOptionSelected(Group_t group, int index);
    void onActivateCompensation(Group_t group, bool on);
    void addressChannel(int channel);
    // Every built knob with its control, group by group (slots shared by groups come twice).
    void forEachGroupKnob(const std::function<void(CompensationKnob*, const dvkCommLib::CompensationControl_t&)>& f);
    void showClampMode();
    void applyPreset(const compensations::PresetRow_t& preset);
    // Moves the channel selector to the channel; false for a channel the device does not have.
    bool selectForCompensation(int channel);
    void compensateWith(Knob_t knob, dvkCommLib::Measurement value);
    bool modeOn(compensations::Mode_t mode) const;
    bool flagOf(Group_t group, int channel) const;

    dvkCommLib::CommLib* lib;
    unsigned int channels = 0;
    unsigned int voltageChannels = 0;
    int selectedChannel = 0;
    bool voltageClampOn = false;
    bool currentClampOn = false;
    OffsetCompensationWidget* offsetGroup = nullptr;
    std::array<CompensationsGroupBox*, compensations::GroupsNum> groups{};
    std::array<CompensationKnob*, compensations::KnobsNum> knobs{};
    std::array<QVector<dvkCommLib::Measurement>, compensations::KnobsNum> storedValues;
    std::array<QVector<bool>, compensations::GroupsNum> onFlags;
};

#endif
