#ifndef EDITORITEMIDS_H
#define EDITORITEMIDS_H

// Type ids of the editor's stimulus and loop items (palette id + 100), voltage kind first,
// its current twin on the next id. Kept free of the widget headers so that the runtime
// library needs Qt Core only.
namespace EditorItemIds {

constexpr int VStepTStep = 1102;
constexpr int IStepTStep = 1103;
constexpr int VStep = 1104;
constexpr int IStep = 1105;
constexpr int VTStep = 1106;
constexpr int ITStep = 1107;
constexpr int VConst = 1108;
constexpr int IConst = 1109;
constexpr int VHold = 1110;
constexpr int IHold = 1111;
constexpr int VRest = 1112;
constexpr int IRest = 1113;
constexpr int VRamp = 1114;
constexpr int IRamp = 1115;
constexpr int VSin = 1116;
constexpr int ISin = 1117;
constexpr int VPN = 1119;
constexpr int IPN = 1120;
constexpr int VRepeat = 1121;
constexpr int IRepeat = 1122;
constexpr int VRepeatWithSteps = 1123;
constexpr int IRepeatWithSteps = 1124;
constexpr int VInfiniteRepeat = 1125;
constexpr int IInfiniteRepeat = 1126;

} // namespace EditorItemIds

#endif
