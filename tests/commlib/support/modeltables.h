/*
 * Checks the tables of a constructed model against each other and against the switch image.
 * ModelTables derives from the model so that it can read the model's protected tables. Each public
 * check gathers plain-text problems, never stopping at the first, and returns an empty list when
 * everything agrees. All switch checks end in single, which places a switch in the last channel's
 * block and tests it against the image. switches runs single over a group's word and mask lists,
 * and optionGroup and onOffGroup add the string counts that each kind of group needs.
 */
#ifndef TESTS_MODELTABLES_H
#define TESTS_MODELTABLES_H

// Consistency of the tables a model constructor fills: every option string as
// long as its group, one string per range or filter, every switch inside the
// image for every channel, controls whose step count matches their range.
// Use: ModelTables<SomeModel> t; EXPECT_THAT(t.switchProblems(), IsEmpty());
// compensationProblems() needs a model derived from MessageDispatcher_Dravik.

#include <cmath>
#include <string>
#include <vector>

#include "switchgroup.h"

template <class Model>
class ModelTables : public Model {
public:
    // The serial goes straight to the model's constructor, so the tables checked are exactly those
    // the model's constructor filled.
    explicit ModelTables(const std::string& serial = "SIM1") : Model(serial) {}

    std::vector<std::string> switchProblems() const {
        std::vector<std::string> problems;
        if (this->switchesStatus.size() != this->switchWordsNum) {
            problems.push_back("image size differs from the switch word count");
        }
        if (this->switchesNames.size() != this->switchWordsNum) {
            problems.push_back("switch names: one list per word expected");
        }
        // VC current ranges pass their table size as both counts, so only the number of option
        // strings is really compared here.
        optionGroup(problems, "VC current ranges", this->vcCurrentRangesSwitches, this->vcCurrentRangesArray.size(),
                    this->vcCurrentRangesArray.size());
        // CC current ranges carry a separate declared count, ccCurrentRangesNum, which must match
        // the strings and, when it is nonzero, the table size.
        optionGroup(problems, "CC current ranges", this->ccCurrentRangesSwitches, this->ccCurrentRangesNum,
                    this->ccCurrentRangesArray.size());
        optionGroup(problems, "VC voltage ranges", this->vcVoltageRangesSwitches, this->vcVoltageRangesArray.size(),
                    this->vcVoltageRangesArray.size());
        optionGroup(problems, "CC voltage ranges", this->ccVoltageRangesSwitches, this->ccVoltageRangesArray.size(),
                    this->ccVoltageRangesArray.size());
        optionGroup(problems, "voltage stimulus filters", this->voltageStimulusLpfSwitches,
                    this->voltageStimulusLpfs.size(), this->voltageStimulusLpfs.size());
        optionGroup(problems, "current stimulus filters", this->currentStimulusLpfSwitches,
                    this->currentStimulusLpfs.size(), this->currentStimulusLpfs.size());
        // A model without constant switches skips this check. Otherwise the group must hold
        // exactly one string covering every constant switch, checked as common with one channel.
        if (this->constantSwitches.num > 0) {
            optionGroup(problems, "constant switches", this->constantSwitches, 1, 1);
        }
        // On/off groups are checked across the channels of their own kind, so a switch in a
        // channel word must still lie inside the image for the last channel.
        onOffGroup(problems, "voltage stimulus", this->voltageStimulusSwitches, this->voltageChannelsNum);
        onOffGroup(problems, "current stimulus", this->currentStimulusSwitches, this->currentChannelsNum);
        onOffGroup(problems, "voltage reader", this->voltageReaderSwitches, this->voltageChannelsNum);
        onOffGroup(problems, "current reader", this->currentReaderSwitches, this->currentChannelsNum);
        single(problems, "chip reset", this->resetChipSwitch, 1);
        single(problems, "offset-compensation reset", this->resetDigitalOffsetSwitch, 1);
        if (this->offsetOverrideImplemented) {
            single(problems, "digital-offset override", this->digitalOffsetOverrideSwitch, 1);
        }
        if (this->secondaryDeviceImplemented) {
            single(problems, "secondary device", this->secondaryDeviceSwitch, 1);
        }
        if (this->slaveModality) {
            single(problems, "slave", this->slaveSwitch, 1);
        }
        if (this->stimulusEnableImplemented) {
            // The stimulus-enable switch repeats in every current channel's block, so it is placed
            // against the current channel count.
            single(problems, "stimulus enable", this->stimulusEnableSwitch, this->currentChannelsNum);
        }
        if (this->ledsSwitches.size() != this->ledsColors.size()) {
            problems.push_back("LEDs: one switch and one colour per LED expected");
        }
        // Each LED switch is common and is checked once.
        for (const dvkCommLib::SingleSwitch_t& led : this->ledsSwitches) {
            single(problems, "LED", led, 1);
        }
        if (this->realSamplingRatesArray.size() != this->samplingRatesArray.size()) {
            problems.push_back("sampling rates: one real rate per nominal rate expected");
        }
        return problems;
    }

    // Every switch here is checked across the current channels.
    std::vector<std::string> compensationProblems() const {
        std::vector<std::string> problems;
        const uint16_t channels = this->currentChannelsNum;
        for (size_t i = 0; i < this->compensationOptionNames.size(); i++) {
            const std::string which = "compensation " + std::to_string(i);
            // A list with one option is reported, because a lone option string has no second value
            // to switch between.
            if (this->compensationOptionNames[i].size() == 1) {
                problems.push_back(which + ": a single option cannot drive its switch");
            }
            if (!this->compensationOptionNames[i].empty()) {
                single(problems, which + " option switch", this->compensationOptionSwitches[i], channels);
            }
        }
        for (const auto& sw : this->compensationSwitches) {
            const std::string which = "compensation switch of " + std::to_string(sw.compensation);
            if (sw.compensation >= this->compensationOptionNames.size()) {
                problems.push_back(which + ": no such compensation");
            }
            // The text must be '0' or '1' and must agree with the flag. For example, '1' with
            // polarity true passes, '0' with true is reported, and 'x' is reported whatever the
            // flag.
            if ((sw.polarityText == '1') != sw.polarity || (sw.polarityText != '0' && sw.polarityText != '1')) {
                problems.push_back(which + ": polarity text and flag disagree");
            }
            single(problems, which, dvkCommLib::SingleSwitch_t{sw.word, sw.mask}, channels);
        }
        for (const dvkCommLib::CompensationControl_t& k : this->compensationControls) {
            if (!k.implemented) {
                continue;
            }
            const std::string which = "control " + k.name;
            // The negated comparison also rejects a NaN step, which would otherwise slip through a
            // plain step <= 0 test.
            if (!(k.step > 0.0) || k.min > k.max) {
                problems.push_back(which + ": empty range or step");
                continue;
            }
            // Both ends count as steps. For example, min -1100, step 2200/65536 and max one step
            // below 1100 give (max-min)/step = 65535, plus 1 = 65536 steps.
            if (std::fabs((k.max - k.min) / k.step + 1.0 - k.steps) > 1e-6) {
                problems.push_back(which + ": step count does not match the range");
            }
            if (k.value < k.min || k.value > k.max || k.maxCompensable > k.max) {
                problems.push_back(which + ": initial value or maxCompensable outside the range");
            }
        }
        return problems;
    }

private:
    // The switch in every channel's block (channels 1: common).
    void single(std::vector<std::string>& problems, const std::string& which, const dvkCommLib::SingleSwitch_t& sw,
                uint16_t channels) const {
        // A channel count of 0 is treated like 1, so the switch's own word is tested. For example,
        // word 2 with 2 channels and 1 word per channel gives last word 3, which passes in a
        // 4-word image and fails in a 3-word image.
        const uint32_t last = sw.word + static_cast<uint32_t>(channels > 0 ? channels - 1 : 0) * this->wordsPerChannel;
        if (sw.mask == 0 || last >= this->switchWordsNum) {
            problems.push_back(which + ": switch outside the image or without a bit");
        }
    }

    void switches(std::vector<std::string>& problems, const std::string& which, const dvkCommLib::SwitchGroup_t& g,
                  uint16_t channels) const {
        // Returning early keeps the loop below from indexing word or mask past their ends.
        if (g.word.size() != g.num || g.mask.size() != g.num) {
            problems.push_back(which + ": one word and one mask per switch expected");
            return;
        }
        for (uint16_t i = 0; i < g.num; i++) {
            single(problems, which, dvkCommLib::SingleSwitch_t{g.word[i], g.mask[i]}, channels);
        }
        // Every option or polarity string must hold one bit per switch in the group.
        for (const std::vector<bool>& bits : g.bits) {
            if (bits.size() != g.num) {
                problems.push_back(which + ": a string not as long as the group");
            }
        }
    }

    void optionGroup(std::vector<std::string>& problems, const std::string& which, const dvkCommLib::SwitchGroup_t& g,
                     size_t optionsNum, size_t tableSize) const {
        // Option switches are common, so they are placed with a single channel.
        switches(problems, which, g, 1);
        // A kind the model lacks (count 0) may still show a placeholder entry that no index selects.
        if (g.bits.size() != optionsNum || (optionsNum > 0 && tableSize != optionsNum)) {
            problems.push_back(which + ": one string and one table entry per option expected");
        }
    }

    void onOffGroup(std::vector<std::string>& problems, const std::string& which, const dvkCommLib::SwitchGroup_t& g,
                    uint16_t channels) const {
        // A group with no switches is skipped entirely, including the polarity-string count.
        if (g.num == 0) {
            return;
        }
        switches(problems, which, g, channels);
        // On/off groups carry exactly one string, which holds the bits of the on state.
        if (g.bits.size() != 1) {
            problems.push_back(which + ": one polarity string expected");
        }
    }
};

#endif
