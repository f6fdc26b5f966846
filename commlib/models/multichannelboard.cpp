// Editions and switch layout of the multi-channel Rowan boards.
#include "multichannelboard.h"

#include <iterator>

// Each edition gives the model name, the channel count, the register stride per channel and
// whether it is an automated-station edition. The two four-channel editions differ only in stride
// (12 against 15) and in that flag.
const MultiChannelEdition_t QuadrixRowanEdition{"QuadrixRowan", 4, 12, false};
const MultiChannelEdition_t QuadrixAutoplexEdition{"QuadrixAutoplex", 4, 15, true};
const MultiChannelEdition_t OctrixAutoplexEdition{"OctrixAutoplex", 8, 15, true};

std::vector<std::vector<std::string>> multiChannelSwitchNames(const MultiChannelEdition_t& edition) {
    // Builds 3 + channels words of names, 16 per word; the eight-channel edition gets 3 + 8 = 11.
    std::vector<std::vector<std::string>> names;
    names.push_back({"Ext_Cap", "VC_Filter_OFF", "Calib_EN", "VC_AdderEN", "Ring_VC", "Vstim1Out1", "Vstim1Out2",
                     "Vstim2Out1", "Vstim2Out2", "VC_Filter1", "VC_Filter2", "CC_Filter1", "CC_Filter2", "CC_range1",
                     "ResetChip", "ResetDComp"});
    names.push_back({"VC_Range1", "VC_Range2", "VC_Range3", "VC_Corr_range1", "VC_Corr_range2", "reset_period0",
                     "reset_period1", "reset_duration0", "reset_duration1", "reset_force0", "reset_force1",
                     "VC_CfastOpEN", "VC_PredOpEN", "CC_IstimOpEN", "Subtractor_EN", "LED_ON"});
    // Automated editions keep only the filter bits and use bits 4 and 5 for the offset override
    // and secondary-device switches, which fillTables declares at word 2 with masks 0x0010 and
    // 0x0020. Every other bit is named free.
    if (edition.autoplex) {
        std::vector<std::string> word2(16, "free");
        word2[0] = "TH_filter_BW3";
        word2[1] = "TH_filter_BW2";
        word2[2] = "TH_filter_BW1";
        word2[3] = "TH_filter_BW0";
        word2[4] = "VC_dig_off_ovrd";
        word2[5] = "ProtStartMode";
        names.push_back(word2);
    } else {
        names.push_back({"TH_filter_BW3", "TH_filter_BW2", "TH_filter_BW1", "TH_filter_BW0", "free", "free", "free",
                         "Power_ON", "EN_NEGVDDA", "EN_SWITCHING", "EN_VDDD", "EN_VDDA", "EN_POSISOPW", "EN_3V3ISO",
                         "EN_NEGISOPW", "LED_BB"});
    }
    // Fourteen per-channel names cover bits 0 to 13, and bits 14 and 15 stay free. The masks in
    // fillTables line up with them, such as bit 1 (VC_EN2) for the voltage stimulus and bit 13
    // (Protocol_EN) for stimulus enable.
    const char* const channelBits[] = {"VC_EN1",     "VC_EN2",     "CC_EN",      "CC_StimEN",   "VC_CfastEN",
                                       "VC_CslowEN", "VC_Corr_EN", "VC_PredEN",  "VC_RLeakEN",  "VC_CorrBW",
                                       "VC_Pred_range", "CC_CfastEN", "CC_BridgeDIS", "Protocol_EN"};
    for (uint16_t c = 0; c < edition.channels; c++) {
        // Channel names count from 1, so channel 0 gets CH1_VC_EN1.
        const std::string prefix = "CH" + std::to_string(c + 1) + "_";
        std::vector<std::string> word(16, "free");
        for (size_t b = 0; b < std::size(channelBits); b++) {
            word[b] = prefix + channelBits[b];
        }
        names.push_back(word);
    }
    return names;
}

// Lists every constant switch as one word and one single-bit mask per character of the option
// string, so the three stay the same length. That is 9 + 6 + 9 common entries plus 3 per channel,
// 36 for four channels.
SwitchTable_t multiChannelConstantSwitches(uint16_t channels) {
    SwitchTable_t table;
    // Adds consecutive bits of one word from firstBit upward, one per character; firstBit plus the
    // string length must stay within 16.
    auto add = [&table](uint16_t word, unsigned firstBit, const std::string& bits) {
        for (size_t i = 0; i < bits.size(); i++) {
            table.words.push_back(word);
            table.masks.push_back(static_cast<uint16_t>(1u << (firstBit + i)));
        }
        table.bits += bits;
    };
    // Word 0 bits 0 to 8, Ext_Cap to Vstim2Out2 in the names.
    add(0, 0, "110110110");
    // Word 1 bits 9 to 14: reset_force0 and reset_force1 get "0", and VC_CfastOpEN to
    // Subtractor_EN get "1".
    add(1, 9, "001111");
    // Word 2 bit 7 on and the rest off: the power rails of the four-channel Rowan board,
    // kept by the editions although their names call these bits free.
    add(2, 7, "100000000");
    for (uint16_t c = 0; c < channels; c++) {
        // Channel c's word is 3 + c. Bit 0 (VC_EN1) gets "1", and bits 9 and 10 (VC_CorrBW,
        // VC_Pred_range) get "0".
        const uint16_t word = static_cast<uint16_t>(MultiChannelCommonWords + c);
        add(word, 0, "1");
        add(word, 9, "00");
    }
    return table;
}
