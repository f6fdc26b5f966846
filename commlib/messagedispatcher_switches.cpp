// Switch image commands: every change is made on a copy, sent whole as 0x0801,
// and kept only once the device acknowledged it.
#include <algorithm>

#include "messagedispatcher.h"

using namespace dvkCommLib;

// Sends the first switchWordsNum words of the image. switchesStatus is replaced with the image
// only on success, so a refused or unacknowledged change leaves the stored state as it was.
ErrorCodes_t MessageDispatcher::sendSwitches(const std::vector<uint16_t>& image) {
    if (image.size() < switchWordsNum) {
        return ErrorValueOutOfRange; // a model that declared more words than it sized
    }
    ErrorCodes_t ret = manageOutgoingMessageLife(MsgSwitchCtrl, image, switchWordsNum);
    if (ret == Success) {
        switchesStatus = image;
    }
    return ret;
}

ErrorCodes_t MessageDispatcher::applyOptionGroup(const SwitchGroup_t& group, uint16_t option) {
    // Works on a copy, so a failed group apply leaves switchesStatus untouched. Offset 0 targets
    // the first word block.
    std::vector<uint16_t> image = switchesStatus;
    if (!applySwitchGroup(group, option, true, image, 0)) {
        return ErrorValueOutOfRange;
    }
    return sendSwitches(image);
}

ErrorCodes_t MessageDispatcher::applyOnOffGroup(const SwitchGroup_t& group, uint16_t channels, bool on) {
    // A group with no switches means the feature is absent.
    if (group.num == 0) {
        return ErrorFeatureNotImplemented;
    }
    std::vector<uint16_t> image = switchesStatus;
    // The same group is applied once per channel at c·wordsPerChannel. If any channel fails,
    // nothing is sent.
    for (uint32_t c = 0; c < channels; c++) {
        if (!applySwitchGroup(group, 0, on, image, c * wordsPerChannel)) {
            return ErrorValueOutOfRange;
        }
    }
    return sendSwitches(image);
}

ErrorCodes_t MessageDispatcher::applySingleSwitch(const SingleSwitch_t& sw, uint32_t wordOffset, bool set) {
    std::vector<uint16_t> image = switchesStatus;
    // The qualified name picks the library's free function rather than this member, which would
    // otherwise call itself.
    if (!dvkCommLib::applySingleSwitch(sw, set, image, wordOffset)) {
        return ErrorValueOutOfRange;
    }
    return sendSwitches(image);
}

ErrorCodes_t MessageDispatcher::turnVoltageStimulusOn(bool on) {
    return applyOnOffGroup(voltageStimulusSwitches, voltageChannelsNum, on);
}

ErrorCodes_t MessageDispatcher::turnCurrentStimulusOn(bool on) {
    return applyOnOffGroup(currentStimulusSwitches, currentChannelsNum, on);
}

ErrorCodes_t MessageDispatcher::turnVoltageReaderOn(bool on) {
    return applyOnOffGroup(voltageReaderSwitches, voltageChannelsNum, on);
}

ErrorCodes_t MessageDispatcher::turnCurrentReaderOn(bool on) {
    return applyOnOffGroup(currentReaderSwitches, currentChannelsNum, on);
}

ErrorCodes_t MessageDispatcher::setVoltageStimulusLpf(uint16_t filterIdx) {
    // The index is checked against the filter list. applyOptionGroup then fails if the switch
    // group cannot express it.
    if (filterIdx >= voltageStimulusLpfs.size()) {
        return ErrorValueOutOfRange;
    }
    return applyOptionGroup(voltageStimulusLpfSwitches, filterIdx);
}

ErrorCodes_t MessageDispatcher::setCurrentStimulusLpf(uint16_t filterIdx) {
    if (filterIdx >= currentStimulusLpfs.size()) {
        return ErrorValueOutOfRange;
    }
    return applyOptionGroup(currentStimulusLpfSwitches, filterIdx);
}

ErrorCodes_t MessageDispatcher::setConstantSwitches() {
    // Option 0 of the constant group is reapplied over the current image.
    return applyOptionGroup(constantSwitches, 0);
}

ErrorCodes_t MessageDispatcher::resetChip(bool reset) {
    // Word offset 0, so the word is the one given in resetChipSwitch itself.
    return applySingleSwitch(resetChipSwitch, 0, reset);
}

ErrorCodes_t MessageDispatcher::setSecondaryDeviceSwitch(bool on) {
    if (!secondaryDeviceImplemented) {
        return ErrorFeatureNotImplemented;
    }
    return applySingleSwitch(secondaryDeviceSwitch, 0, on);
}

ErrorCodes_t MessageDispatcher::resetDigitalOffsetCompensation(bool on) {
    return applySingleSwitch(resetDigitalOffsetSwitch, 0, on);
}

ErrorCodes_t MessageDispatcher::setDigitalOffsetCompensationOverrideSwitch(bool on) {
    if (!offsetOverrideImplemented) {
        return ErrorFeatureNotImplemented;
    }
    return applySingleSwitch(digitalOffsetOverrideSwitch, 0, on);
}

ErrorCodes_t MessageDispatcher::setSlave(bool on) {
    if (!slaveModality) {
        return ErrorFeatureNotImplemented;
    }
    return applySingleSwitch(slaveSwitch, 0, on);
}

ErrorCodes_t MessageDispatcher::enableStimulus(uint16_t channelIdx, bool on) {
    if (!stimulusEnableImplemented) {
        return ErrorFeatureNotImplemented;
    }
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    // Each channel's enable switch sits at the same place within its block of wordsPerChannel
    // words. The product is taken in 32 bits.
    return applySingleSwitch(stimulusEnableSwitch, static_cast<uint32_t>(channelIdx) * wordsPerChannel, on);
}

ErrorCodes_t MessageDispatcher::turnLedOn(uint16_t ledIdx, bool on) {
    if (ledIdx >= ledsColors.size() || ledIdx >= ledsSwitches.size()) {
        return ErrorValueOutOfRange;
    }
    // The switch is cleared to turn the LED on and set to turn it off.
    return applySingleSwitch(ledsSwitches[ledIdx], 0, !on);
}

ErrorCodes_t MessageDispatcher::getSwitchesStatus(std::vector<uint16_t>& words,
                                                  std::vector<std::vector<std::string>>& names) {
    // Returns exactly switchWordsNum words, zero-padded or truncated, and 16 names per word. Names
    // are empty where none is declared, and declared names past 16 are dropped.
    words.assign(switchesStatus.begin(), switchesStatus.end());
    words.resize(switchWordsNum);
    names.resize(switchWordsNum);
    for (uint16_t w = 0; w < switchWordsNum; w++) {
        names[w].assign(16, std::string());
        if (w < switchesNames.size()) {
            const std::vector<std::string>& declared = switchesNames[w];
            std::copy_n(declared.begin(), std::min<size_t>(16, declared.size()), names[w].begin());
        }
    }
    return Success;
}

ErrorCodes_t MessageDispatcher::singleSwitchDebug(uint16_t wordIdx, uint16_t bitIdx, bool on) {
    if (wordIdx >= switchWordsNum || bitIdx > 15) {
        return ErrorValueOutOfRange;
    }
    // For example, word 2 with bit 5 gives mask 0x0020 in word 2.
    SingleSwitch_t sw{wordIdx, static_cast<uint16_t>(1u << bitIdx)};
    return applySingleSwitch(sw, 0, on);
}

ErrorCodes_t MessageDispatcher::multiSwitchDebug(std::vector<uint16_t> words) {
    // Shorter images are refused. Longer ones are cut to switchWordsNum before sending.
    if (words.size() < switchWordsNum) {
        return ErrorValueOutOfRange;
    }
    words.resize(switchWordsNum);
    return sendSwitches(words);
}

void MessageDispatcher::switches2DataMessage(std::vector<uint16_t>& txDataMessage) {
    // Grows the message to hold all switch words but never shrinks it. The switch words are copied
    // to its start.
    if (txDataMessage.size() < switchesStatus.size()) {
        txDataMessage.resize(switchesStatus.size());
    }
    std::copy(switchesStatus.begin(), switchesStatus.end(), txDataMessage.begin());
}

void MessageDispatcher::dataMessage2Switches(const std::vector<uint16_t>& txDataMessage) {
    // Copies only as many words as both hold. Extra message words are ignored, and stored words
    // past the message keep their value.
    size_t n = std::min(txDataMessage.size(), switchesStatus.size());
    std::copy_n(txDataMessage.begin(), n, switchesStatus.begin());
}
