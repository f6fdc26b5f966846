/*
 * Turns the models' bit strings into per-switch booleans and writes selected switches into a word
 * image of switch registers. assign fills a group once, and the apply functions only read it. Both
 * apply functions add a word offset to each stored word index, and both refuse any word beyond the
 * image instead of growing it.
 */
#include "switchgroup.h"

namespace dvkCommLib {

void SwitchGroup_t::assign(std::vector<uint16_t> words, std::vector<uint16_t> masks,
                           const std::vector<std::string>& strings) {
    // The count comes from the word list alone. Masks and strings are not checked here;
    // applySwitchGroup checks their sizes before it writes.
    num = static_cast<uint16_t>(words.size());
    word = std::move(words);
    mask = std::move(masks);
    bits.clear();
    for (const std::string& text : strings) {
        std::vector<bool> b(text.size());
        for (size_t i = 0; i < text.size(); i++) {
            b[i] = text[i] == '1';
        }
        bits.push_back(std::move(b));
    }
}

static void writeSwitch(std::vector<uint16_t>& image, uint32_t w, uint16_t mask, bool set) {
    if (set) {
        image[w] = static_cast<uint16_t>(image[w] | mask);
    } else {
        image[w] = static_cast<uint16_t>(image[w] & ~mask);
    }
}

bool applySwitchGroup(const SwitchGroup_t& group, size_t stringIdx, bool setWhen, std::vector<uint16_t>& image,
                      uint32_t wordOffset) {
    // An empty group succeeds without touching the image, even when stringIdx is out of range.
    if (group.num == 0) {
        return true;
    }
    if (stringIdx >= group.bits.size()) {
        return false;
    }
    const std::vector<bool>& b = group.bits[stringIdx];
    // These size checks run before any write, so a short string or table leaves the image
    // unchanged. Only a word outside the image can stop the loop partway.
    if (b.size() < group.num || group.word.size() < group.num || group.mask.size() < group.num) {
        return false;
    }
    for (uint16_t i = 0; i < group.num; i++) {
        uint32_t w = group.word[i] + wordOffset;
        if (w >= image.size()) {
            return false;
        }
        // For an on/off group whose polarity bit is '0', a request to turn off (setWhen false)
        // makes b[i] == setWhen true, so the switch is set.
        writeSwitch(image, w, group.mask[i], b[i] == setWhen);
    }
    return true;
}

bool applySingleSwitch(const SingleSwitch_t& sw, bool set, std::vector<uint16_t>& image, uint32_t wordOffset) {
    uint32_t w = sw.word + wordOffset;
    if (w >= image.size()) {
        return false;
    }
    writeSwitch(image, w, sw.mask, set);
    return true;
}

} // namespace dvkCommLib
