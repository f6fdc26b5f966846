#ifndef DVKCOMMLIB_SWITCHGROUP_H
#define DVKCOMMLIB_SWITCHGROUP_H

#include <cstdint>
#include <string>
#include <vector>

namespace dvkCommLib {

// The switches one setting drives: switch i is `mask[i]` in word `word[i]` of
// the switch image. An option group keeps one bit string per option, an
// on/off group one polarity string; a string has one bit per switch.
struct SwitchGroup_t {
    uint16_t num = 0;
    std::vector<uint16_t> word;
    std::vector<uint16_t> mask;
    std::vector<std::vector<bool>> bits;

    // Takes the strings as the models write them: '1' for a set bit, anything else clear.
    void assign(std::vector<uint16_t> words, std::vector<uint16_t> masks, const std::vector<std::string>& strings);
};

// One switch driven on its own.
struct SingleSwitch_t {
    uint16_t word = 0;
    uint16_t mask = 0;
};

// Sets switch i of `group` where bit i of string `stringIdx` equals `setWhen`
// and clears it elsewhere, in word (word[i] + wordOffset) of `image`. Option
// groups pass setWhen true; on/off groups pass the requested state with string
// 0, the polarity. False, with `image` possibly half changed, when the string
// does not exist or a switch lies outside the image.
bool applySwitchGroup(const SwitchGroup_t& group, size_t stringIdx, bool setWhen, std::vector<uint16_t>& image,
                      uint32_t wordOffset);

// Sets or clears one switch in word (word + wordOffset); false outside the image.
bool applySingleSwitch(const SingleSwitch_t& sw, bool set, std::vector<uint16_t>& image, uint32_t wordOffset);

} // namespace dvkCommLib

#endif
