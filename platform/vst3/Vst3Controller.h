// The VST 3 edit side: IEditController with its parameter records, the host's
// IComponentHandler, and IUnitInfo for the program list.
#pragma once

#include "platform/vst3/Vst3Processor.h"

namespace vst3 {

// Fixes the binary shape of the calls between a host and an edit controller: records to fill,
// tables of pure virtual functions and the ids that ask for them. The host reads a count, fetches
// records by index, and then names a parameter by its ParamID. Values cross as normalized doubles
// from 0 to 1, with two calls converting to and from plain units. User edits go the other way,
// through the handler given to setComponentHandler. Function and field order is the contract, so
// moving one breaks hosts already built.
class IPlugView;

using UnitID = int32;
using ProgramListID = int32;

constexpr UnitID kRootUnitId = 0;
// Zero is the root unit, so "none" must be -1: a zeroed UnitInfo would name the root as its own
// parent.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

// The id takes 4 bytes and the three strings 256 each, which puts stepCount at 772 and the double
// at 776, without padding.
struct ParameterInfo {
    enum Flags : int32 {
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsList = 1 << 3,
        kIsProgramChange = 1 << 15,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // Zero means continuous, n means n + 1 states: with 9, state 3 has the normalized value 3 / 9.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

enum RestartFlags : int32 { kParamValuesChanged = 1 << 2 };

class IComponentHandler : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
    // One gesture is beginEdit, its performEdit calls, then endEdit, all with the same id.
    virtual tresult TOVERA_VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult TOVERA_VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult TOVERA_VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult TOVERA_VST3_CALL restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

class IEditController : public IPluginBase {
public:
    static constexpr Iid iid = makeIid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
    // Takes what IComponent::getState wrote, so the controller's values match the processor's;
    // setState and getState below carry the controller's own data.
    virtual tresult TOVERA_VST3_CALL setComponentState(IBStream* state) = 0;
    virtual tresult TOVERA_VST3_CALL setState(IBStream* state) = 0;
    virtual tresult TOVERA_VST3_CALL getState(IBStream* state) = 0;
    virtual int32 TOVERA_VST3_CALL getParameterCount() = 0;
    virtual tresult TOVERA_VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // A String128 argument is only a char16 pointer, so sizeof does not give its limit of 128
    // units, terminator included.
    virtual tresult TOVERA_VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                           String128 string) = 0;
    virtual tresult TOVERA_VST3_CALL getParamValueByString(ParamID id, char16* string,
                                                           ParamValue& valueNormalized) = 0;
    virtual ParamValue TOVERA_VST3_CALL normalizedParamToPlain(ParamID id,
                                                               ParamValue valueNormalized) = 0;
    virtual ParamValue TOVERA_VST3_CALL plainParamToNormalized(ParamID id,
                                                               ParamValue plainValue) = 0;
    virtual ParamValue TOVERA_VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult TOVERA_VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult TOVERA_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* TOVERA_VST3_CALL createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// Not derived from IEditController: an object with both has two vtables, and queryInterface must
// return the one that was asked for.
class IUnitInfo : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
    virtual int32 TOVERA_VST3_CALL getUnitCount() = 0;
    virtual tresult TOVERA_VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 TOVERA_VST3_CALL getProgramListCount() = 0;
    virtual tresult TOVERA_VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult TOVERA_VST3_CALL getProgramName(ProgramListID listId, int32 programIndex,
                                                    String128 name) = 0;
    virtual tresult TOVERA_VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                                    const char* attributeId,
                                                    String128 attributeValue) = 0;
    virtual tresult TOVERA_VST3_CALL hasProgramPitchNames(ProgramListID listId,
                                                          int32 programIndex) = 0;
    virtual tresult TOVERA_VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                         std::int16_t midiPitch,
                                                         String128 name) = 0;
    virtual UnitID TOVERA_VST3_CALL getSelectedUnit() = 0;
    virtual tresult TOVERA_VST3_CALL selectUnit(UnitID unitId) = 0;
    virtual tresult TOVERA_VST3_CALL getUnitByBus(int32 type, int32 dir, int32 busIndex,
                                                  int32 channel, UnitID& unitId) = 0;
    // A negative programIndex makes the first argument a unit id, otherwise it is a program list
    // id.
    virtual tresult TOVERA_VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                                        IBStream* data) = 0;

protected:
    ~IUnitInfo() = default;
};

}  // namespace vst3
