// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The datapoint-type catalogue. Names, units, ranges and enumeration texts
// follow the KNX list of datapoint types; the main type alone ("9") is a
// row of its own that decodes without unit over the format's whole range.

#include "catalogue/catalogue.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "catalogue/datapoint_id.h"
#include "formats/application_areas.h"

namespace morvane_value {
namespace {

using F = Format;

// Value ranges of the integer formats.
constexpr double kU8 = 255.0;
// A two's complement byte reaches one step further below zero than above, so the two ends differ.
// The numeric rows under main type 6 take both ends as they are, while 204.001 narrows its signed
// byte to -100 to 100. A row's range is the rule of the type and may be tighter than what the bits
// of its format can hold.
constexpr double kS8Min = -128.0, kS8Max = 127.0;
// A row with a scale states its range after scaling, so it writes out the product instead of using
// this constant: 65535 * 10 = 655350 for 7.003, 65535 / 100 = 655.35 for 203.011, 65535 / 20 =
// 3276.75 for 203.015. Whoever changes a scale has to work out the row's limits again.
constexpr double kU16 = 65535.0;
// The scaled signed rows follow from these ends in the same way: 8.003 spans -32768 * 10 to 32767
// * 10, and 8.010 spans -327.68 to 327.67. The setpoint shifts 212.100 and 213.102 start at
// -655.34, which is -32767 / 50, so the stored word -32768 (-655.36) lies outside their range.
constexpr double kS16Min = -32768.0, kS16Max = 32767.0;
// Limits are kept as double, which holds integers exactly up to 2^53. The 8-, 16- and 32-bit
// limits therefore carry no rounding, and a comparison at the very end of a range, such as
// 4294967295 here, comes out right.
constexpr double kU32 = 4294967295.0;
// The two flow rates, 13.002 and 218.002, hold the same 32 bits in steps of a ten-thousandth, so
// their ends are these numbers divided by 10000: -214748.3648 and 214748.3647.
constexpr double kS32Min = -2147483648.0, kS32Max = 2147483647.0;
// This is -2^63, a power of two, so the double holds it without rounding although it has nineteen
// digits.
constexpr double kS64Min = -9223372036854775808.0;
// A double has 53 significant bits, so this literal is stored as 2^63, one more than it reads; the
// next lower double is 1024 less. As a double the limit can't tell 2^63 - 1 from 2^63, and
// converting it back to a signed 64-bit integer would overflow. Work that must be exact at this
// end has to be done in integers.
constexpr double kS64Max = 9223372036854775807.0;
// The two-byte float's valid words run from F8 00 to 7F FE; 7F FF is the
// invalid marker and never the encoding of a value.
constexpr double kF16Min = -671088.64, kF16Max = 670433.28;
// The KNX ranges of most 9.x subtypes span -670760 to 670760. Above
// kF16Max the encoder could only write the invalid marker, so the rows
// stop there; below, they start at -670760 itself, which encodes as its
// nearest float, F8 01 (-670760.96); decode reads that word as -670760 for
// these rows and refuses F8 00 (float_formats.cc).
constexpr double kKnx9Min = -670760;
// The largest finite single-precision number, written with enough digits that the double equals it
// exactly. The 14.x rows use it with both signs, so their range covers the finite values of the
// format, while an infinity compares as outside and a NaN fails every comparison with the limits.
constexpr double kF32 = 3.4028234663852886e38;

// Scales of stored integers.
constexpr Scale kPercent = {100, 255, 1};
// Read a scale as value = stored * first / second. Here 255 stands for 360 and one step is about
// 1.41 degrees, so round angles often have no code of their own: 90 would need 90 * 255 / 360 =
// 63.75, and its neighbour 64 stands for 64 * 360 / 255 = 90.35. The percent scale works the same
// way with 100 in place of 360, and only 5.001 and 207.600 use it; other percent rows hold their
// number in steps of 1 or 0.01.
constexpr Scale kAngle = {360, 255, 1};
// One stored step is ten units of the row, so 7.003 keeps 250 ms as 25 and has no code for 255 ms.
// The rows that use it give their unit as plain ms; the factor lives here and not in the unit
// text.
constexpr Scale kTimes10 = {10, 1, 0};
// Same idea with steps of 100 ms: 7.004 keeps 2 s as 20. For 225.001 the row's minimum of 100 is
// the stored number 1, which puts a stored 0 outside the range.
constexpr Scale kTimes100 = {100, 1, 0};
// The stored number counts hundredths, so 8.010 keeps -12.5 % as -1250. The third number of this
// scale and of the three below agrees with the decimals that one step needs: 0.01 takes two.
constexpr Scale kHundredths = {1, 100, 2};
// One step is 0.0001, hence four decimals. A flow rate of 1.5 m³/h is stored as 15000.
constexpr Scale kTenThousandths = {1, 10000, 4};
// One step is 0.05. The atmospheric pressure 1013.25 mbar is stored as 20265. The sun intensity
// 203.102 shares the scale but ends at 1400, the stored number 28000, far below the 3276.75 that
// sixteen bits would allow.
constexpr Scale kTwentieths = {1, 20, 2};
// One step is 0.02, the resolution of the fixed-point HVAC temperatures: 21.5 °C is stored as
// 1075, and the lower limit of -273 as -13650. The upper limit 655.34 in those rows is 32767 / 50.
// The floating-point setpoint rows 222.x and 275.100 take no scale.
constexpr Scale kFiftieths = {1, 50, 2};

// Names of bits, codes and flags.
constexpr EnumName kBits[] = {{0, "0"}, {1, "1"}};
constexpr EnumName kSwitch[] = {{0, "off"}, {1, "on"}};
constexpr EnumName kBoolean[] = {{0, "false"}, {1, "true"}};
// Several of these tables hold a negated word at 0 and the plain word at 1. The text is what a
// user reads, while the number is what travels on the bus, so wording may change but the numbers
// may not.
constexpr EnumName kEnable[] = {{0, "disable"}, {1, "enable"}};
constexpr EnumName kRamp[] = {{0, "no ramp"}, {1, "ramp"}};
constexpr EnumName kAlarm[] = {{0, "no alarm"}, {1, "alarm"}};
constexpr EnumName kBinaryValue[] = {{0, "low"}, {1, "high"}};
// Besides 1.007 and 2.007, the dimming row 3.007 uses this table. There the row's range of 0 to 7
// belongs to the three-bit step code, and the two names belong to the direction bit beside it. The
// names and the range of a main type 3 row thus describe different parts of the value.
constexpr EnumName kStep[] = {{0, "decrease"}, {1, "increase"}};
// Up is 0 and down is 1, the other way round from what the rising numbers suggest. The same bit
// gives the direction in 1.008, in 2.008 and in the blinds control 3.008, and the shutter tables
// further down keep up at 0 as well.
constexpr EnumName kUpDown[] = {{0, "up"}, {1, "down"}};
// Here 0 means open and 1 means close. The window and door table below has the opposite sense, 0
// for closed and 1 for open, so the two can't stand in for each other although their words look
// alike.
constexpr EnumName kOpenClose[] = {{0, "open"}, {1, "close"}};
constexpr EnumName kStart[] = {{0, "stop"}, {1, "start"}};
constexpr EnumName kState[] = {{0, "inactive"}, {1, "active"}};
// The names only report the state of the bit. A value of type 1.012 that reads "inverted" is still
// the plain bit 1, and no other value is turned round by it.
constexpr EnumName kInvert[] = {{0, "not inverted"}, {1, "inverted"}};
constexpr EnumName kDimSendStyle[] = {{0, "start/stop"}, {1, "cyclically"}};
constexpr EnumName kInputSource[] = {{0, "fixed"}, {1, "calculated"}};
// For reset and acknowledge a 0 asks for nothing, so only a 1 carries a request. The trigger type
// that follows differs: there both values act.
constexpr EnumName kReset[] = {{0, "no action"}, {1, "reset"}};
constexpr EnumName kAcknowledge[] = {{0, "no action"}, {1, "acknowledge"}};
// Both states of a trigger trigger; the text still tells them apart.
constexpr EnumName kTrigger[] = {{0, "trigger (0)"}, {1, "trigger (1)"}};
constexpr EnumName kOccupancy[] = {{0, "not occupied"}, {1, "occupied"}};
// 0 is closed and 1 is open, the reverse of the open/close table above. A contact value shown with
// the wrong one of the two tables would report an open window as shut.
constexpr EnumName kWindowDoor[] = {{0, "closed"}, {1, "open"}};
// This bit picks which logical function applies, it isn't an input or a result of one: 0 selects
// OR and 1 selects AND.
constexpr EnumName kLogicalFunction[] = {{0, "OR"}, {1, "AND"}};
// The bit value 0 is scene A and 1 is scene B. The scene numbers of main type 17, with their range
// of 0 to 63, are a separate type and don't use this table.
constexpr EnumName kSceneAB[] = {{0, "scene A"}, {1, "scene B"}};
constexpr EnumName kShutterBlindsMode[] = {{0, "only move up/down"},
                                           {1, "move up/down + step-stop"}};
constexpr EnumName kDayNight[] = {{0, "day"}, {1, "night"}};
// Despite the order of the words in the type's name, 0 is cooling and 1 is heating. Both 1.100 and
// 200.100 take the table, the latter with a status or command beside the bit. The changeover mode
// further down numbers its modes differently, with 1 for cooling only and 2 for heating only.
constexpr EnumName kHeatCool[] = {{0, "cooling"}, {1, "heating"}};
constexpr EnumName kConsumerProducer[] = {{0, "consumer"}, {1, "producer"}};
// The bit gives the sign of an energy flow as a word, with 1 for negative, just as a sign bit
// would. It comes as a value of its own type and doesn't alter the signed counters of 13.x or
// 29.x.
constexpr EnumName kEnergyDirection[] = {{0, "positive"}, {1, "negative"}};
// In this table 1 is slave and 2 is master. The master/slave mode of 20.112 has its own table,
// kMasterSlaveMode, with 1 for master and 2 for slave. Merging the two lists would swap the roles
// in one of the types.
constexpr EnumName kScloMode[] = {
    {0, "autonomous"}, {1, "slave"}, {2, "master"}};
constexpr EnumName kBuildingMode[] = {{0, "building in use"},
                                      {1, "building not used"},
                                      {2, "building protection"}};
// Shared by 20.003, 201.108 and 206.104. Unlike the HVAC and DHW modes, which have a second list
// for the rows with a time delay, occupancy and building mode use one list throughout because it
// has no "auto" entry at 0 that would need another meaning there.
constexpr EnumName kOccupancyMode[] = {
    {0, "occupied"}, {1, "standby"}, {2, "not occupied"}};
// The scale runs downwards: 0 is the highest priority, and a larger number means less urgent.
// Sorting by code therefore puts the most important first, with 3, "void", at the end.
constexpr EnumName kPriority[] = {
    {0, "high"}, {1, "medium"}, {2, "low"}, {3, "void"}};
constexpr EnumName kLightApplicationMode[] = {
    {0, "normal"}, {1, "presence simulation"}, {2, "night round"}};
// The codes start at 1, so a stored 0 has no name. The number is written out in each entry for
// this reason: the position in the list is not the code, and a lookup has to compare the numbers.
// Rows of this kind give 0 and 0 as their limits, which say nothing about the codes; the list is
// the row's account of them.
constexpr EnumName kAlarmClassType[] = {
    {1, "simple alarm"}, {2, "basic alarm"}, {3, "extended alarm"}};
constexpr EnumName kPsuMode[] = {{0, "disabled"}, {1, "enabled"}, {2, "auto"}};
constexpr EnumName kErrorClassSystem[] = {
    {0, "no fault"},
    {1, "general device fault"},
    {2, "communication fault"},
    {3, "configuration fault"},
    {4, "hardware fault"},
    {5, "software fault"},
    {6, "insufficient non volatile memory"},
    {7, "insufficient volatile memory"},
    {8, "memory allocation command with size 0 received"},
    {9, "CRC error"},
    {10, "watchdog reset detected"},
    {11, "invalid opcode detected"},
    {12, "general protection fault"},
    {13, "maximal table length exceeded"},
    {14, "undefined load command received"},
    {15, "group address table is not sorted"},
    {16, "invalid connection number (TSAP)"},
    {17, "invalid group object number (ASAP)"},
    {18, "group object type exceeds"}};
// The HVAC area gives the same small numbers other meanings: 1 is a sensor fault here but a
// general device fault in the system list, and 3 is an actuator fault instead of a configuration
// fault. An error class can be put into words only when the application area is known.
constexpr EnumName kErrorClassHvac[] = {{0, "no fault"},
                                        {1, "sensor fault"},
                                        {2, "process fault / controller fault"},
                                        {3, "actuator fault"},
                                        {4, "other fault"}};
// The code is an index into a fixed series of delays and not a duration: code 4 is 5 s, code 10 is
// one minute, code 25 is a whole day. The steps are uneven, so no scale could work out the time
// from the code, and the text is the one place where it stands.
constexpr EnumName kTimeDelay[] = {
    {0, "not active"}, {1, "1 s"},     {2, "2 s"},      {3, "3 s"},
    {4, "5 s"},        {5, "10 s"},    {6, "15 s"},     {7, "20 s"},
    {8, "30 s"},       {9, "45 s"},    {10, "1 min"},   {11, "1.25 min"},
    {12, "1.5 min"},   {13, "2 min"},  {14, "2.5 min"}, {15, "3 min"},
    {16, "5 min"},     {17, "15 min"}, {18, "20 min"},  {19, "30 min"},
    {20, "1 h"},       {21, "2 h"},    {22, "3 h"},     {23, "5 h"},
    {24, "12 h"},      {25, "24 h"}};
// The numbers are the degrees of the Beaufort scale, so code and degree are the same and 12 is the
// top. This is a force class; wind speeds in m/s or km/h have rows of their own, such as 9.005 and
// 9.028.
constexpr EnumName kWindForceScale[] = {
    {0, "calm (no wind)"},      {1, "light air"},
    {2, "light breeze"},        {3, "gentle breeze"},
    {4, "moderate breeze"},     {5, "fresh breeze"},
    {6, "strong breeze"},       {7, "near gale / moderate gale"},
    {8, "fresh gale"},          {9, "strong gale"},
    {10, "whole gale / storm"}, {11, "violent storm"},
    {12, "hurricane"}};
// Codes 1 and 2 both choose the digital input and differ only in its polarity, so the choice of
// input and its inversion share one number here.
constexpr EnumName kSensorSelect[] = {{0, "inactive"},
                                      {1, "digital input not inverted"},
                                      {2, "digital input inverted"},
                                      {3, "analog input 0 to 10 V"},
                                      {4, "temperature sensor input"}};
constexpr EnumName kActuatorConnectType[] = {{1, "sensor connection"},
                                             {2, "controller connection"}};
// An enumeration: the byte holds one choice. The flag list kFuelTypeSet looks similar but numbers
// bits. A byte of 1 is oil and 2 is gas in both, yet 3 is solid state fuel here and oil plus gas
// together there, where solid fuel alone is 4.
constexpr EnumName kFuelType[] = {
    {0, "auto"}, {1, "oil"}, {2, "gas"}, {3, "solid state fuel"}};
constexpr EnumName kBurnerType[] = {
    {1, "1 stage"}, {2, "2 stage"}, {3, "modulating"}};
// Code 0 is "auto" here, for 20.102 and 201.100. The row 206.100, which tells the mode that comes
// next, uses kHvacModeNext, where 0 is "undefined" and codes 1 to 4 stay the same. Using this list
// for it would show an unknown next mode as automatic.
constexpr EnumName kHvacMode[] = {{0, "auto"},
                                  {1, "comfort"},
                                  {2, "standby"},
                                  {3, "economy"},
                                  {4, "building protection"}};
// The same pair of lists exists for domestic hot water: this one for 20.103 and 201.102, and
// kDhwModeNext for 206.102. Only code 0 differs between them.
constexpr EnumName kDhwMode[] = {{0, "auto"},
                                 {1, "legio protect"},
                                 {2, "normal"},
                                 {3, "reduced"},
                                 {4, "off / frost protect"}};
// As codes, 1 is the shift priority and 2 the absolute one. The demand flags further down name
// them in the other order, bit 1 for absolute and bit 2 for shift, so a load priority can't be
// turned into a flag by using its code as the bit number.
constexpr EnumName kLoadPriority[] = {
    {0, "none"}, {1, "shift load priority"}, {2, "absolute load priority"}};
// The list jumps from 17 to 20, leaving 18 and 19 without a name. An entry must not be found by
// its position: index 18 of this array holds code 20. Both 20.105 and 201.104 take the list.
constexpr EnumName kHvacControlMode[] = {{0, "auto"},
                                         {1, "heat"},
                                         {2, "morning warmup"},
                                         {3, "cool"},
                                         {4, "night purge"},
                                         {5, "precool"},
                                         {6, "off"},
                                         {7, "test"},
                                         {8, "emergency heat"},
                                         {9, "fan only"},
                                         {10, "free cool"},
                                         {11, "ice"},
                                         {12, "maximum heating mode"},
                                         {13, "economic heat/cool mode"},
                                         {14, "dehumidification"},
                                         {15, "calibration mode"},
                                         {16, "emergency cool mode"},
                                         {17, "emergency steam mode"},
                                         {20, "NoDem"}};
// Used by 20.106 alone and by 201.109 with a status or command. Code 0 is the normal case, so a
// zero byte reports that there is no emergency.
constexpr EnumName kHvacEmergencyMode[] = {{0, "normal"},
                                           {1, "emergency pressure"},
                                           {2, "emergency depressure"},
                                           {3, "emergency purge"},
                                           {4, "emergency shutdown"},
                                           {5, "emergency fire"}};
constexpr EnumName kChangeoverMode[] = {
    {0, "auto"}, {1, "cooling only"}, {2, "heating only"}};
// Valve, damper and heater modes count from 1 and have no name for 0. A default-zeroed byte is
// thus not a mode of these types.
constexpr EnumName kValveMode[] = {
    {1, "heat stage A for normal heating"},
    {2, "heat stage B for heating with two stages (A + B)"},
    {3, "cool stage A for normal cooling"},
    {4, "cool stage B for cooling with two stages (A + B)"},
    {5, "heat/cool for changeover applications"}};
constexpr EnumName kDamperMode[] = {{1, "fresh air, e.g. for fancoils"},
                                    {2, "supply air, e.g. for VAV"},
                                    {3, "extract air, e.g. for VAV"},
                                    {4, "extract air 2, e.g. for VAV"}};
constexpr EnumName kHeaterMode[] = {{1, "heat stage A on/off"},
                                    {2, "heat stage A proportional"},
                                    {3, "heat stage B proportional"}};
// Code 1 means running all the time and 2 means running in intervals, so a larger code is not a
// higher speed. The fan stage is a number of its own, in 5.100.
constexpr EnumName kFanMode[] = {{0, "not running"},
                                 {1, "permanently running"},
                                 {2, "running in intervals"}};
// 1 is master and 2 is slave, the reverse of the SCLO list near the top, while 0 is autonomous in
// both. The lists are kept apart for that reason.
constexpr EnumName kMasterSlaveMode[] = {
    {0, "autonomous"}, {1, "master"}, {2, "slave"}};
constexpr EnumName kStatusRoomSetpoint[] = {
    {0, "normal setpoint"},
    {1, "alternative setpoint"},
    {2, "building protection setpoint"}};
// Several gaps lie between the codes: 9 is missing, and the list goes from 13 to 32, from 33 to 40
// and from 41 to 255. The last one is the top of the byte and marks a void device type, while 0 is
// a device of another kind; neither of them means the same as a code without a name.
constexpr EnumName kMeteringDeviceType[] = {{0, "other device type"},
                                            {1, "oil meter"},
                                            {2, "electricity meter"},
                                            {3, "gas meter"},
                                            {4, "heat meter"},
                                            {5, "steam meter"},
                                            {6, "warm water meter"},
                                            {7, "water meter"},
                                            {8, "heat cost allocator"},
                                            {10, "cooling load meter (outlet)"},
                                            {11, "cooling load meter (inlet)"},
                                            {12, "heat (inlet)"},
                                            {13, "heat and cool"},
                                            {32, "breaker (electricity)"},
                                            {33, "valve (gas or water)"},
                                            {40, "waste water meter"},
                                            {41, "garbage"},
                                            {255, "void device type"}};
constexpr EnumName kHumidificationMode[] = {
    {0, "inactive"}, {1, "humidification"}, {2, "dehumidification"}};
constexpr EnumName kAdaType[] = {{1, "air damper"}, {2, "VAV"}};
// Only the fallback is chosen here, the configured backup value or the last state; the value
// itself is not part of this byte.
constexpr EnumName kBackupMode[] = {{0, "backup value"},
                                    {1, "keep last state"}};
constexpr EnumName kStartSynchronization[] = {
    {0, "position unchanged"}, {1, "single close"}, {2, "single open"}};
// Compare the list for bus power below: codes 0 to 3 agree, but 4 is the memory function value
// here and the last value before the loss of bus power there. Codes 5 and 6 exist only for locking
// and unlocking.
constexpr EnumName kBehaviourLockUnlock[] = {
    {0, "off"},
    {1, "on"},
    {2, "no change"},
    {3, "value according additional parameter"},
    {4, "memory function value"},
    {5, "updated value"},
    {6, "value before locking"}};
// Codes 0 to 3 match the lock/unlock list and code 4 does not, so the two can't be joined into one
// table even though one is longer and seems to contain the other.
constexpr EnumName kBehaviourBusPowerUpDown[] = {
    {0, "off"},
    {1, "on"},
    {2, "no change"},
    {3, "value according additional parameter"},
    {4, "last value before bus power down"}};
constexpr EnumName kDaliFadeTime[] = {
    {0, "0 s (no fade)"}, {1, "0.7 s"},   {2, "1.0 s"},   {3, "1.4 s"},
    {4, "2.0 s"},         {5, "2.8 s"},   {6, "4.0 s"},   {7, "5.7 s"},
    {8, "8.0 s"},         {9, "11.3 s"},  {10, "16.0 s"}, {11, "22.6 s"},
    {12, "32.0 s"},       {13, "45.3 s"}, {14, "64.0 s"}, {15, "90.5 s"}};
constexpr EnumName kBlinkingMode[] = {{0, "blinking disabled"},
                                      {1, "without acknowledge"},
                                      {2, "blinking with acknowledge"}};
// Only 0 and 1 have names, but the row is a byte enumeration and not a bit, so a received 2 to 255
// is possible and has no text here. The blinds control mode has the same layout, 0 for automatic
// and 1 for manual.
constexpr EnumName kLightControlMode[] = {{0, "automatic light control"},
                                          {1, "manual light control"}};
constexpr EnumName kSwitchPbModel[] = {{1, "one PB/binary input mode"},
                                       {2, "two PBs/binary inputs mode"}};
// Off is 1 and on is 2, because 0 is taken by "no message sent". These codes can't be passed on as
// the 0 and 1 of a switch; code 1 would switch on what it is meant to switch off.
constexpr EnumName kPbAction[] = {{0, "inactive (no message sent)"},
                                  {1, "switch-off message sent"},
                                  {2, "switch-on message sent"},
                                  {3, "inverse value of info sent"}};
// The dimmer codes differ from those of the switch model above: two push buttons are 4 here and 2
// there. A model number has meaning only together with its own type.
constexpr EnumName kDimmPbModel[] = {
    {1, "one PB/binary input; switch on/off inverts on each transmission"},
    {2, "one PB/binary input, on / dim up message sent"},
    {3, "one PB/binary input, off / dim down message sent"},
    {4, "two PBs/binary inputs mode"}};
constexpr EnumName kSwitchOnMode[] = {
    {0, "last actual value"},
    {1, "value according additional parameter"},
    {2, "last received absolute set value"}};
// What a dimmer is told to do. Codes 1, 2 and 5 to 8 carry the same texts as in the list of
// detected loads below, while 0, 3 and 4 don't: a set value of 3 is switching only, and a detected
// value of 3 is a failed detection.
constexpr EnumName kLoadTypeSet[] = {
    {0, "automatic"},
    {1, "leading edge (inductive load)"},
    {2, "trailing edge (capacitive load)"},
    {3, "switch mode only (non-dimmable load)"},
    {4, "automatic once"},
    {5, "CFL, leading"},
    {6, "CFL, trailing"},
    {7, "LED, leading"},
    {8, "LED, trailing"}};
// What a dimmer has found out. It is a report and so has codes for states that can't be ordered: 0
// for undefined, 3 for an error and 4 for a calibration still waiting. A detected code is not in
// general a valid setting to write back.
constexpr EnumName kLoadTypeDetected[] = {
    {0, "undefined"},
    {1, "leading edge (inductive load)"},
    {2, "trailing edge (capacitive load)"},
    {3, "detection not possible or error"},
    {4, "calibration pending, waiting on trigger"},
    {5, "CFL, leading"},
    {6, "CFL, trailing"},
    {7, "LED, leading"},
    {8, "LED, trailing"}};
// The same five codes open the lock/unlock list that follows, with up at 0 and down at 1 as in the
// up/down bit. Code 2 leaves the position alone, while 4 stops a movement, so the two are not the
// same for a blind that is moving.
constexpr EnumName kSabExceptBehaviour[] = {
    {0, "up"},
    {1, "down"},
    {2, "no change"},
    {3, "value according additional parameter"},
    {4, "stop"}};
// Codes 0 to 4 repeat the list above, and 5 and 6 are the two that make sense only after a lock:
// take the value that came in meanwhile, or return to the one before locking. The lighting list
// has the same 5 and 6, but its 4 is a memory value and not a stop.
constexpr EnumName kSabBehaviourLockUnlock[] = {
    {0, "up"},
    {1, "down"},
    {2, "no change"},
    {3, "value according additional parameter"},
    {4, "stop"},
    {5, "updated value"},
    {6, "value before locking"}};
constexpr EnumName kSssbMode[] = {
    {1,
     "one push button/binary input; move up/down inverts on each transmission"},
    {2, "one push button/binary input, move up / step up message sent"},
    {3, "one push button/binary input, move down / step down message sent"},
    {4, "two push buttons/binary inputs mode"}};
// These are commands, including 0, which restores the factory settings. Unlike the test control
// and the data request lists, where 0 is reserved and has no effect, a zero byte is not a harmless
// default here.
constexpr EnumName kConverterControl[] = {
    {0, "restore factory default settings"},
    {1, "goto rest mode"},
    {2, "goto inhibit mode"},
    {3, "re-light / reset inhibit"},
    {4, "reset lamp time"}};
// Each code asks for one kind of information. Code 0 has an entry although it does nothing, so it
// shows a text instead of appearing as an unknown code.
constexpr EnumName kConverterDataRequest[] = {
    {0, "reserved, no effect"},           {1, "request converter status"},
    {2, "request converter test result"}, {3, "request battery info"},
    {4, "request converter FT info"},     {5, "request converter DT info"},
    {6, "request converter PDT info"},    {7, "request converter info"},
    {8, "request converter info fix"}};
constexpr EnumName kBlindsControlMode[] = {{0, "automatic control"},
                                           {1, "manual control"}};
// Here 255 is a named code, "no layer", and 7 to 254 have no names. Code 0 already means the data
// link layer, so the absence of a layer needed a number at the other end of the byte.
constexpr EnumName kCommunicationMode[] = {{0, "data link layer"},
                                           {1, "data link layer bus monitor"},
                                           {2, "data link layer raw frames"},
                                           {3, "network layer"},
                                           {4, "TL group oriented"},
                                           {5, "TL connection oriented"},
                                           {6, "cEMI transport layer"},
                                           {255, "no layer"}};
// The numbers start at 1 and end with 255 for the escape code, with a gap from 8 to 254. Code 5,
// the time delay, is the type of an additional information block and not the coded delay of
// 20.013.
constexpr EnumName kAdditionalInfoType[] = {
    {1, "PL medium domain address"},
    {2, "RF control octet and serial number or DoA"},
    {3, "bus monitor error flags"},
    {4, "relative timestamp"},
    {5, "time delay"},
    {6, "extended relative timestamp"},
    {7, "BiBat information"},
    {255, "ESC code"}};
// A code for the one mode that is chosen. The supported modes are reported by kRfModeInfo as bits:
// code 2 is the slave mode here, while the same mode there is bit 2 and makes the byte 4.
// Asynchronous is code 0 here and the byte 1 there.
constexpr EnumName kRfModeSelect[] = {{0, "asynchronous"},
                                      {1, "asynchronous + BiBat master"},
                                      {2, "asynchronous + BiBat slave"}};
// A code for the filter in use; the filters a server supports are bits in kRfFilterInfo, which has
// none for "no filtering". Codes 1 to 3 here match bits 0 to 2 there, so code 3 corresponds to the
// byte value 4.
constexpr EnumName kRfFilterSelect[] = {
    {0, "no filtering"},
    {1, "filtering by domain address"},
    {2, "filtering by KNX serial number table"},
    {3, "filtering by domain address and serial number table"}};
// From here some tables name flags: the number is a bit position counted from the lowest bit, and
// several entries can hold at once. A byte of 5 has bits 0 and 2 set and so reads outOfService and
// overridden. Flag names are single words without spaces, unlike the phrases of the enumerations,
// and new ones should keep that form.
constexpr EnumName kGeneralStatus[] = {{0, "outOfService"},
                                       {1, "fault"},
                                       {2, "overridden"},
                                       {3, "inAlarm"},
                                       {4, "alarmUnacknowledged"}};
constexpr EnumName kDeviceControl[] = {
    {0, "userStopped"}, {1, "ownAddress"}, {2, "verifyMode"}, {3, "safeState"}};
// Channel names count from 1 and bits from 0, so channel n is bit n - 1: the byte 0x05 activates
// channel1 and channel3. The 16- and 24-channel lists continue the same rule.
constexpr EnumName kChannelActivationFor8Channels[] = {
    {0, "channel1"}, {1, "channel2"}, {2, "channel3"}, {3, "channel4"},
    {4, "channel5"}, {5, "channel6"}, {6, "channel7"}, {7, "channel8"}};
// Fifteen of the sixteen bits have names; bit 15 has none. Heating and cooling have separate
// "disabled" bits, 7 and 11, and bit 8 tells the mode. The byte-wide status of main type 21 uses
// other names at other positions, so the two lists can't be derived from each other.
constexpr EnumName kRoomHeatingCoolingControllerStatus[] = {
    {0, "fault"},
    {1, "heatingEcoMode"},
    {2, "heatingFlowTemperatureLimit"},
    {3, "heatingReturnTemperatureLimit"},
    {4, "heatingMorningBoost"},
    {5, "heatingStartOptimization"},
    {6, "heatingStopOptimization"},
    {7, "heatingDisabled"},
    {8, "heatingMode"},
    {9, "coolingEcoMode"},
    {10, "coolingPrecool"},
    {11, "coolingDisabled"},
    {12, "dewPointAlarm"},
    {13, "frostAlarm"},
    {14, "overheatAlarm"}};
// The list fills the 16 bits of its format: channel16 is bit 15. It repeats the entries of the
// 8-channel list because an array can't be extended by another in an initializer.
constexpr EnumName kChannelActivationFor16Channels[] = {
    {0, "channel1"},   {1, "channel2"},   {2, "channel3"},   {3, "channel4"},
    {4, "channel5"},   {5, "channel6"},   {6, "channel7"},   {7, "channel8"},
    {8, "channel9"},   {9, "channel10"},  {10, "channel11"}, {11, "channel12"},
    {12, "channel13"}, {13, "channel14"}, {14, "channel15"}, {15, "channel16"}};
// A two-bit enumeration, and the four codes use up the format. Codes 2 and 3 are the two orders of
// a toggling pair, off/on and on/off, so they are not interchangeable.
constexpr EnumName kOnOffAction[] = {
    {0, "off"}, {1, "on"}, {2, "off/on"}, {3, "on/off"}};
// Three names for a two-bit format: 3 is possible on the wire and has no text here. It also
// numbers the positions from 1, so up is 1 and down is 2, unlike the up/down bit.
constexpr EnumName kAlarmReaction[] = {{0, "no alarm is used"},
                                       {1, "alarm position is up"},
                                       {2, "alarm position is down"}};
constexpr EnumName kUpDownAction[] = {
    {0, "up"}, {1, "down"}, {2, "up/down"}, {3, "down/up"}};
// The three-bit list kPbActionHvacExtended starts with these same four entries and goes on to 7.
// They are different types with different widths, 23.102 and 31.101, so a change to one of these
// texts belongs in both lists.
constexpr EnumName kHvacPushButtonAction[] = {{0, "comfort/economy"},
                                              {1, "comfort/nothing"},
                                              {2, "economy/nothing"},
                                              {3, "building protection/auto"}};

// Codes 0 to 8 follow the eighths of the sky that are covered, which is why 6 and 7 are simply
// called oktas and 8 is overcast. Code 9 leaves that scale and says that the sky can't be seen, so
// an average over the codes has to leave it out.
constexpr EnumName kCloudCover[] = {
    {0, "cloudless"},        {1, "sunny"},
    {2, "sunshiny"},         {3, "lightly cloudy"},
    {4, "scattered clouds"}, {5, "cloudy"},
    {6, "6 oktas"},          {7, "7 oktas"},
    {8, "overcast"},         {9, "sky obstructed from view"}};
constexpr EnumName kPowerReturnMode[] = {
    {0, "do not send"},
    {1, "send always"},
    {2, "send if value changed during powerdown"}};
// Codes 1 to 3 start the function, duration and partial duration tests, and 4 stops a test. Codes
// 5 and 6 only clear a "done" mark; they start nothing.
constexpr EnumName kConverterTestControl[] = {
    {0, "reserved, no effect"},
    {1, "start function test (FT)"},
    {2, "start duration test (DT)"},
    {3, "start partial duration test (PDT)"},
    {4, "stop test"},
    {5, "reset function test done flag"},
    {6, "reset duration test done"}};
// Codes for a single medium, while kMedia has a bit for each: RF is code 2 here but bit 4 there,
// so the 16-bit word 0x10, and IP is 5 in both lists, as a code here and as the word 0x20 there.
// Codes without a name are explained by the row's note, kMediumNote.
constexpr EnumName kMedium[] = {
    {0, "KNX TP1"}, {1, "KNX PL110"}, {2, "KNX RF"}, {5, "KNX IP"}};
// Code 15 is not listed, so positions and codes part after 14. Some runs follow other types: 20 to
// 23 are the four HVAC push button actions in the order of codes 0 to 3, and scene n is code n +
// 27, so scene 8 is 35.
constexpr EnumName kPbFunction[] = {
    {1, "default function"},
    {2, "on"},
    {3, "off"},
    {4, "toggle"},
    {5, "dimming up down"},
    {6, "dimming up"},
    {7, "dimming down"},
    {8, "on / off"},
    {9, "timed on off"},
    {10, "forced on"},
    {11, "forced off"},
    {12, "shutter up (for PB)"},
    {13, "shutter down (for PB)"},
    {14, "shutter up down (for PB)"},
    {16, "forced up"},
    {17, "forced down"},
    {18, "wind alarm"},
    {19, "rain alarm"},
    {20, "HVAC mode comfort / economy"},
    {21, "HVAC mode comfort / -"},
    {22, "HVAC mode economy / -"},
    {23, "HVAC mode building protection / HVAC mode auto"},
    {24, "shutter stop"},
    {25, "timed comfort standby"},
    {26, "forced comfort"},
    {27, "forced building protection"},
    {28, "scene 1"},
    {29, "scene 2"},
    {30, "scene 3"},
    {31, "scene 4"},
    {32, "scene 5"},
    {33, "scene 6"},
    {34, "scene 7"},
    {35, "scene 8"},
    {36, "absolute dimming 25 %"},
    {37, "absolute dimming 50 %"},
    {38, "absolute dimming 75 %"},
    {39, "absolute dimming 100 %"},
    {40, "shutter up / - (for switch)"},
    {41, "shutter down / - (for switch)"},
    {42, "shutter up / down (for switch)"},
    {43, "shutter down / up (for switch)"},
    {44, "light sensor"},
    {45, "system clock"},
    {46, "battery status"},
    {47, "HVAC mode standby / -"},
    {48, "HVAC mode auto / -"},
    {49, "HVAC mode comfort / standby"},
    {50, "HVAC mode building protection / -"},
    {51, "timed toggle"},
    {52, "dimming absolute switch"},
    {53, "scene switch"},
    {54, "smoke alarm"},
    {55, "sub detector"}};
// Here 0 is closed and 1 is open, as for windows and doors, though for an electrical breaker
// closed means that current can flow. The code 255 is a named "invalid", which is different from
// the unnamed codes between.
constexpr EnumName kBreakerValveState[] = {{0, "breaker/valve is closed"},
                                           {1, "breaker/valve is open"},
                                           {2, "breaker/valve is released"},
                                           {255, "invalid"}};
constexpr EnumName kGasMeasurementCondition[] = {
    {0, "unknown"},
    {1, "temperature converted"},
    {2, "at base condition"},
    {3, "at measurement condition"}};
// Only 0 is the closed state; codes 1 to 6 are all open and differ in the cause. A test for "open"
// is therefore a test for not 0 and not for 1. Codes 5 and 6 share the cause, overheating, and
// differ in whether the current is over or under the maximum switching current.
constexpr EnumName kBreakerStatus[] = {
    {0, "closed"},
    {1, "open on overload"},
    {2, "open on overvoltage"},
    {3, "open on load shedding"},
    {4, "open on PLC or Euridis command"},
    {5,
     "open on overheat with a current value over the maximum switching current "
     "value"},
    {6,
     "open on overheat with a current value under the maximum switching "
     "current value"}};
constexpr EnumName kEuridisInterfaceStatus[] = {
    {0, "deactivated"},
    {1, "activated without security"},
    {2, "activated with security"}};
// Each text holds two meanings, one for S-FSK and one for G3-PLC, since the byte doesn't say which
// of the two is in use. Code 2 is a state only for the first and reserved for the second.
constexpr EnumName kPlcStatus[] = {
    {0, "new / unlock (S-FSK) - not associated (G3-PLC)"},
    {1, "new / lock (S-FSK) - associated (G3-PLC)"},
    {2, "registered (S-FSK) - reserved (G3-PLC)"}};
// The notice and the event below use the same numbers, 1 to 3 for PE1 to PE3. They are separate
// values: a notice announces an event and can be present while the event list still reads 0.
constexpr EnumName kPeakEventNotice[] = {{0, "no notice in progress"},
                                         {1, "notice PE1 in progress"},
                                         {2, "notice PE2 in progress"},
                                         {3, "notice PE3 in progress"}};
constexpr EnumName kPeakEvent[] = {{0, "no peak event"},
                                   {1, "PE1 in progress"},
                                   {2, "PE2 in progress"},
                                   {3, "PE3 in progress"}};
// The type has two codes, and 0 is historical. The channel type below adds the number of phases
// and so shifts the numbers: historical becomes 1 or 2 and standard becomes 3 or 4, with 0 for
// none.
constexpr EnumName kTicType[] = {{0, "historical"}, {1, "standard"}};
constexpr EnumName kTicChannelType[] = {{0, "none"},
                                        {1, "historical single-phase"},
                                        {2, "historical three-phase"},
                                        {3, "standard single-phase"},
                                        {4, "standard three-phase"}};
constexpr EnumName kForceSign[] = {
    {0, "forceRequest"}, {1, "protection"}, {2, "oversupply"}, {3, "overrun"},
    {4, "dhwNorm"},      {5, "dhwLegio"},   {6, "roomHComf"},  {7, "roomHMax"}};
// One named bit in a byte-wide format. The names say nothing of the other seven, so a byte with
// other bits set carries something this list has no word for.
constexpr EnumName kForceSignCool[] = {{0, "forceRequest"}};
constexpr EnumName kStatusRhc[] = {
    {0, "fault"},           {1, "statusEco"},          {2, "tempFlowLimit"},
    {3, "tempReturnLimit"}, {4, "statusMorningBoost"}, {5, "statusStartOptim"},
    {6, "statusStopOptim"}, {7, "summerMode"}};
constexpr EnumName kStatusSdhwc[] = {
    {0, "fault"}, {1, "sdhwLoadActive"}, {2, "solarLoadSufficient"}};
// Bits, so that a device can report more than one fuel: oil and gas together give the byte 3.
// There is no "auto" entry, which only makes sense for a choice, and oil sits at bit 0 although
// its code in kFuelType is 1.
constexpr EnumName kFuelTypeSet[] = {{0, "oil"}, {1, "gas"}, {2, "solidState"}};
constexpr EnumName kStatusRcc[] = {{0, "fault"}};
constexpr EnumName kStatusAhu[] = {
    {0, "fault"}, {1, "fanActive"}, {2, "heat"}, {3, "cool"}};
constexpr EnumName kLightActuatorErrorInfo[] = {{0, "loadDetectionError"},
                                                {1, "undervoltage"},
                                                {2, "overcurrent"},
                                                {3, "underload"},
                                                {4, "defectiveLoad"},
                                                {5, "lampFailure"},
                                                {6, "overheat"}};
// The supported modes as bits, in the order of the codes of kRfModeSelect. A device that can do
// all three reports 0x07, and one that can do asynchronous only reports 0x01, while the code for
// choosing that mode is 0.
constexpr EnumName kRfModeInfo[] = {
    {0, "asynchronous"}, {1, "biBatMaster"}, {2, "biBatSlave"}};
constexpr EnumName kRfFilterInfo[] = {
    {0, "doa"}, {1, "knxSn"}, {2, "doaAndKnxSn"}};
constexpr EnumName kSecurityReport[] = {{0, "securityFailure"}};
// The contact numbers start at 0 and equal the bit numbers, unlike the channel lists, where
// channel1 is bit 0. A set bit means closed.
constexpr EnumName kVirtualDryContact[] = {
    {0, "contact0Closed"}, {1, "contact1Closed"}, {2, "contact2Closed"},
    {3, "contact3Closed"}, {4, "contact4Closed"}, {5, "contact5Closed"},
    {6, "contact6Closed"}, {7, "contact7Closed"}};
// The choice of bits is explained in the row's note, kPhasesStatusNote, which must change with
// this list. With it a byte of 7 means that all three phases are present.
constexpr EnumName kPhasesStatus[] = {
    {0, "phase1Present"}, {1, "phase2Present"}, {2, "phase3Present"}};
// The format is two bytes wide but only the low eight bits have names, so a named status fits in
// 0x00 to 0xFF and the upper byte has no text here.
constexpr EnumName kStatusDhwc[] = {{0, "fault"},
                                    {1, "dhwLoadActive"},
                                    {2, "legioProtActive"},
                                    {3, "dhwPushActive"},
                                    {4, "otherEnergySourceActive"},
                                    {5, "solarEnergyOnly"},
                                    {6, "solarEnergySupport"},
                                    {7, "tempOptimShiftActive"}};
// The entries skip bits 0 and 3, so the bit numbers must come from the list and not from counting
// the entries. TP1 and IP together are bits 1 and 5, the word 0x0022.
constexpr EnumName kMedia[] = {
    {1, "tp1"}, {2, "pl110"}, {4, "rf"}, {5, "knxIp"}};
// Two halves of one 32-bit word: output n has its state at bit n - 1 and its validity at bit n +
// 15. Output 3 that is on and valid sets bits 2 and 18, which gives 0x00040004. A state bit of 0
// is a reported "off" only when its partner in the upper half is set.
constexpr EnumName kCombinedInfoOnOff[] = {
    {0, "output1On"},      {1, "output2On"},      {2, "output3On"},
    {3, "output4On"},      {4, "output5On"},      {5, "output6On"},
    {6, "output7On"},      {7, "output8On"},      {8, "output9On"},
    {9, "output10On"},     {10, "output11On"},    {11, "output12On"},
    {12, "output13On"},    {13, "output14On"},    {14, "output15On"},
    {15, "output16On"},    {16, "output1Valid"},  {17, "output2Valid"},
    {18, "output3Valid"},  {19, "output4Valid"},  {20, "output5Valid"},
    {21, "output6Valid"},  {22, "output7Valid"},  {23, "output8Valid"},
    {24, "output9Valid"},  {25, "output10Valid"}, {26, "output11Valid"},
    {27, "output12Valid"}, {28, "output13Valid"}, {29, "output14Valid"},
    {30, "output15Valid"}, {31, "output16Valid"}};
constexpr EnumName kChannelActivationFor24Channels[] = {
    {0, "channel1"},   {1, "channel2"},   {2, "channel3"},   {3, "channel4"},
    {4, "channel5"},   {5, "channel6"},   {6, "channel7"},   {7, "channel8"},
    {8, "channel9"},   {9, "channel10"},  {10, "channel11"}, {11, "channel12"},
    {12, "channel13"}, {13, "channel14"}, {14, "channel15"}, {15, "channel16"},
    {16, "channel17"}, {17, "channel18"}, {18, "channel19"}, {19, "channel20"},
    {20, "channel21"}, {21, "channel22"}, {22, "channel23"}, {23, "channel24"}};
// Three bits and eight entries, so no code is left without a name. The first four equal those of
// the two-bit list, and the pairs with "nothing" are the ones added for modes that have no
// counterpart.
constexpr EnumName kPbActionHvacExtended[] = {
    {0, "comfort/economy"},
    {1, "comfort/nothing"},
    {2, "economy/nothing"},
    {3, "building protection/auto"},
    {4, "building protection/nothing"},
    {5, "auto/nothing"},
    {6, "standby/nothing"},
    {7, "comfort/standby"}};
// The codes behave like two bits, 1 for stage A and 2 for stage B, so 3 is both. They are still
// listed as an enumeration because 201.105 carries one code and not flags.
constexpr EnumName kEnableHeatCoolStage[] = {{0, "disabled"},
                                             {1, "enable stage A"},
                                             {2, "enable stage B"},
                                             {3, "enable both stages"}};
// For the mode that follows after a delay. Code 0 says that the next mode isn't known, where
// kHvacMode has "auto"; the other codes are the same and must stay so, because both describe the
// same modes.
constexpr EnumName kHvacModeNext[] = {{0, "undefined"},
                                      {1, "comfort"},
                                      {2, "standby"},
                                      {3, "economy"},
                                      {4, "building protection"}};
constexpr EnumName kDhwModeNext[] = {{0, "undefined"},
                                     {1, "legio protect"},
                                     {2, "normal"},
                                     {3, "reduced"},
                                     {4, "off / frost protect"}};
// The 207.x rows join a percentage and a byte of flags. The flags come from this list and the
// percentage is called prelBurner through the row's field name, so bit 0 tells whether that number
// may be used. A percentage of 0 with the bit clear is no statement about the burner.
constexpr EnumName kStatusBuc[] = {{0, "prelBurnerValid"},
                                   {1, "fault"},
                                   {2, "statusStage1"},
                                   {3, "statusStage2"}};
constexpr EnumName kLockSign[] = {{0, "lockRequest"}, {1, "typeCritical"}};
constexpr EnumName kValueDemBoc[] = {{0, "stage1Control"},
                                     {1, "stage2Control"}};
// Bit 0 again guards the number next to it. Absolute priority is bit 1 and shift priority bit 2,
// the reverse of their codes in kLoadPriority. The room temperature demand has the same four
// entries in a list of its own, so that the two types can change apart.
constexpr EnumName kActPosDemAbs[] = {{0, "demValid"},
                                      {1, "absLoadPriority"},
                                      {2, "shiftLoadPriority"},
                                      {3, "emergDem"}};
constexpr EnumName kStatusAct[] = {{0, "failure"},
                                   {1, "manualOverride"},
                                   {2, "calibrationMode"},
                                   {3, "valveKick"},
                                   {4, "synchronizationMode"}};
// The eight names fill the byte. Bit 0 speaks for the value beside it, which the row calls
// actualValue and scales with kPercent; the other 207.x rows take their byte as a percentage
// without a scale.
constexpr EnumName kStatusLightingActuator[] = {
    {0, "validActualValue"},
    {1, "locked"},
    {2, "forced"},
    {3, "nightModeActive"},
    {4, "staircaseLightingFunction"},
    {5, "dimming"},
    {6, "localOverride"},
    {7, "failure"}};
// The 209.x rows pair a temperature in steps of 0.02 with such flags. Bit 0 tells whether the
// temperature is valid, and it is needed because 0 °C is an ordinary reading and can't serve as a
// mark for a missing one.
constexpr EnumName kStatusHpm[] = {{0, "tempFlowValid"},
                                   {1, "fault"},
                                   {2, "summerMode"},
                                   {3, "offPerm"},
                                   {4, "noHeatAvailable"}};
constexpr EnumName kTempRoomDemAbs[] = {{0, "demValid"},
                                        {1, "absLoadPriority"},
                                        {2, "shiftLoadPriority"},
                                        {3, "emergDem"}};
constexpr EnumName kStatusCpm[] = {
    {0, "tempFlowValid"}, {1, "fault"}, {2, "offPerm"}, {3, "noCoolAvailable"}};
constexpr EnumName kStatusWtc[] = {
    {0, "tempWaterValid"}, {1, "fault"}, {2, "ctrlStatus"}};
constexpr EnumName kTempFlowWaterDemAbs[] = {
    {0, "demValid"},      {1, "absLoadPriority"}, {2, "shiftLoadPriority"},
    {3, "maxTempLimit"},  {4, "minTempLimit"},    {5, "dhwReq"},
    {6, "roomCtrlReq"},   {7, "ventReq"},         {8, "auxAllSeasonReq"},
    {9, "systemPumpReq"}, {10, "emergDem"},       {11, "dhwLegioReq"}};
// The row 214.100 gives neither unit nor field names, only these flags, unlike the boiler status
// 215.100, which names its fields itself. Bit 0 is the validity of the flow temperature demand.
constexpr EnumName kPowerFlowWaterDemHpm[] = {
    {0, "tempFlowDemValid"}, {1, "stage1Enabled"}, {2, "stage1Forced"},
    {3, "stage2Enable"},     {4, "stage2Forced"},  {5, "boilerEnable"}};
constexpr EnumName kPowerFlowWaterDemCpm[] = {
    {0, "tempFlowDemValid"}, {1, "relDemLimitValid"}, {2, "chillerEnable"}};
// The first two bits are the validity of the two numbers in the row, in the order of
// kBoilerFields: bit 0 for tempBoiler and bit 1 for prelBurner. The order of that list and of
// these bits has to stay in step, or a valid temperature would be taken for a valid burner load.
constexpr EnumName kStatusBoc[] = {{0, "tempBoilerValid"},
                                   {1, "prelBurnerValid"},
                                   {2, "fault"},
                                   {3, "summerMode"},
                                   {4, "offPerm"},
                                   {5, "noHeatAvailable"},
                                   {6, "statusBurnerStage1Enable"},
                                   {7, "statusBurnerStage2Enable"},
                                   {8, "reqNextStage"},
                                   {9, "reqNextBoiler"},
                                   {10, "reducedAvailability"},
                                   {11, "chimneySweep"}};
// Built like the boiler list, with bits 0 and 1 for the two fields of kChillerFields. After that
// the positions differ: fault is bit 3 here and bit 2 for the boiler.
constexpr EnumName kStatusCc[] = {
    {0, "tempChillerValid"}, {1, "prelChillerValid"},
    {2, "status"},           {3, "fault"},
    {4, "offPerm"},          {5, "reqNextStage"},
    {6, "reqNextChiller"},   {7, "reducedAvailability"}};

// The fields that multi-field formats leave to the type to name.
constexpr const char* kHeatCoolField[] = {"heatCool"};
// A list with one name, because the row takes an array of field names whatever the number of
// fields. The format decides how many fields there are, and the array has to have a name for each
// field that the format leaves open, in the order of the encoded fields.
constexpr const char* kBinaryValueField[] = {"binaryValue"};
// Used with the current mode, 201.100, and with the next mode, 206.100. The field has the same
// name in both although the rows take different lists of codes, so the name alone doesn't tell
// what 0 means.
constexpr const char* kHvacModeField[] = {"hvacMode"};
constexpr const char* kDhwModeField[] = {"dhwMode"};
constexpr const char* kHvacContrModeField[] = {"hvacContrMode"};
constexpr const char* kEnableHeatCoolStageField[] = {"enableHCStage"};
constexpr const char* kBuildingModeField[] = {"buildingMode"};
constexpr const char* kOccModeField[] = {"occMode"};
constexpr const char* kHvacEmergModeField[] = {"hvacEmergMode"};
constexpr const char* kRelValueField[] = {"relValue"};
// One name for two widths: 202.002 counts up to 255 and 203.012 up to 65535. The limit is in the
// row, not in the field name.
constexpr const char* kCounterValueField[] = {"counterValue"};
// The six rows 203.002 to 203.007 share this name and differ in unit and scale, from single
// milliseconds to hours. A bare timePeriod number can't be read without the unit of its row.
constexpr const char* kTimePeriodField[] = {"timePeriod"};
// Shared by 203.011, in l/h with steps of 0.01, and 218.002, in m³/h with steps of 0.0001. The two
// numbers under this name differ in unit by a factor of 1000, since a cubic metre is 1000 litres.
constexpr const char* kFlowRateField[] = {"flowRate"};
constexpr const char* kElCurrentField[] = {"elCurrent"};
constexpr const char* kPowerField[] = {"power"};
constexpr const char* kAtmPressureField[] = {"atmPressure"};
constexpr const char* kPercentValueField[] = {"percentValue"};
constexpr const char* kHvacAirQualField[] = {"hvacAirQual"};
constexpr const char* kWindSpeedField[] = {"windSpeed"};
constexpr const char* kSunIntensityField[] = {"sunIntensity"};
constexpr const char* kHvacAirFlowField[] = {"hvacAirFlow"};
constexpr const char* kRelSignedValueField[] = {"relSignedValue"};
constexpr const char* kDeltaTimeField[] = {"deltaTime"};
// Used for the absolute temperature 205.100 in °C and for the relative one 205.101 in K. Only the
// unit of the row tells a reading from a difference.
constexpr const char* kTempField[] = {"temp"};
constexpr const char* kVolumeLiterField[] = {"volumeLiter"};
constexpr const char* kPrelBurnerField[] = {"prelBurner"};
constexpr const char* kPwrReductionField[] = {"pwrReduction"};
constexpr const char* kRelBurnerDemField[] = {"relBurnerDem"};
constexpr const char* kActPosDemAbsField[] = {"actPosDemAbs"};
constexpr const char* kActPosField[] = {"actPos"};
constexpr const char* kActualValueField[] = {"actualValue"};
constexpr const char* kTempFlowProdSegmHField[] = {"tempFlowProdSegmH"};
constexpr const char* kTempRoomDemField[] = {"tempRoomDem"};
constexpr const char* kTempFlowProdSegmCField[] = {"tempFlowProdSegmC"};
constexpr const char* kTempWaterField[] = {"tempWater"};
constexpr const char* kTempFlowDemField[] = {"tempFlowDem"};
// The order is the order of the stored numbers: comfort, standby, economy. The fixed-point row
// 212.100 and the float row 222.101 both use it, so moving a name would mislabel the values of
// both without any error.
constexpr const char* kSetpointShifts3[] = {
    "tempSetpShiftComf", "tempSetpShiftStdby", "tempSetpShiftEco"};
constexpr const char* kSetpoints3[] = {"tempSetpComf", "tempSetpStdby",
                                       "tempSetpEco"};
// The first three names match kSetpoints3, and building protection comes fourth. Both 213.100 in
// fixed point and 275.100 in floating point use the list.
constexpr const char* kSetpoints4[] = {"tempSetpComf", "tempSetpStdby",
                                       "tempSetpEco", "tempSetpBProt"};
// The order here is that of the DHW mode codes 1 to 4, legio protect, normal, reduced, off or
// frost protect. Setpoint i, counted from 0, thus belongs to mode code i + 1, as code 0 has no
// setpoint.
constexpr const char* kDhwSetpoints4[] = {"tempSetpLegioProtect",
                                          "tempSetpNormal", "tempSetpReduced",
                                          "tempSetpOffFrostProtect"};
constexpr const char* kSetpointShifts4[] = {
    "tempSetpShiftComf", "tempSetpShiftStdby", "tempSetpShiftEco",
    "tempSetpShiftBProt"};
// The temperature comes before the burner load, the order in which kStatusBoc has its two validity
// bits. The row leaves its unit empty, since one unit couldn't fit both numbers.
constexpr const char* kBoilerFields[] = {"tempBoiler", "prelBurner"};
constexpr const char* kChillerFields[] = {"tempChiller", "prelChiller"};

// Where the sources leave a fact open: the choice made, for list --json.
constexpr const char kMediumNote[] =
    "the KNX datapoint-type document names codes 0, 1, 2 and 5, reserves 3, 4 "
    "and 63 to 255 and leaves 6 to 62 unmentioned; those are shown as reserved";
// A note goes with its row and not with the table of names, as it explains the choice of bits
// there. Changing kPhasesStatus without this text would leave the listing describing an assignment
// that no longer holds.
constexpr const char kPhasesStatusNote[] =
    "the KNX datapoint-type document has bx for phase x; b0 is taken as phase "
    "1, b1 as phase 2, b2 as phase 3";
// The row for alarm information has no table of names, because the right one depends on another
// field of the same value. The codes are put into the note instead, in the words of the two
// error-class lists shortened to the first codes.
constexpr const char kAlarmInfoNote[] =
    "errorClass is a number: its codes depend on the application area (system: "
    "0 no fault, 1 general device fault, 2 communication fault, 3 "
    "configuration fault, 4 hardware fault, 5 software fault; HVAC: 0 no "
    "fault, 1 sensor fault, 2 process or controller fault, 3 actuator fault, "
    "4 other fault)";
// Records which of two published orders the validity bits follow. The row 240.800 has no name
// table for them, so the note is where this file states the order: a value of 1 in those bits
// means a valid height and an invalid slat position.
constexpr const char kCombinedPositionNote[] =
    "validity bits as the table of the KNX datapoint-type document has them, "
    "b0 for the height and b1 for the slats; the KNX master data lists them "
    "the other way round";

// After the limits come names, scale, field names and a note, and a row stops at the last one it
// needs. One that needs a later member fills those before it with {}, as 20.1004 does to reach its
// note; a missing {} would move a value into the wrong member. Limits are in the shown unit, after
// scaling, and 0, 0 stands in rows that are no single number. The array is constexpr, so whatever
// a row names has to be a constant declared above. New rows may go anywhere, because the lookup
// sorts an index of its own.
constexpr DatapointType kCatalogue[] = {
    // id, format, name, unit, min, max[, names[, scale]]
    {"1", F::kBoolean, "1-bit value", "", 0, 1, kBits},
    {"1.001", F::kBoolean, "switch", "", 0, 1, kSwitch},
    {"1.002", F::kBoolean, "boolean", "", 0, 1, kBoolean},
    {"1.003", F::kBoolean, "enable", "", 0, 1, kEnable},
    {"1.004", F::kBoolean, "ramp", "", 0, 1, kRamp},
    {"1.005", F::kBoolean, "alarm", "", 0, 1, kAlarm},
    {"1.006", F::kBoolean, "binary value", "", 0, 1, kBinaryValue},
    {"1.007", F::kBoolean, "step", "", 0, 1, kStep},
    {"1.008", F::kBoolean, "up/down", "", 0, 1, kUpDown},
    {"1.009", F::kBoolean, "open/close", "", 0, 1, kOpenClose},
    {"1.010", F::kBoolean, "start", "", 0, 1, kStart},
    {"1.011", F::kBoolean, "state", "", 0, 1, kState},
    {"1.012", F::kBoolean, "invert", "", 0, 1, kInvert},
    {"1.013", F::kBoolean, "dim send style", "", 0, 1, kDimSendStyle},
    {"1.014", F::kBoolean, "input source", "", 0, 1, kInputSource},
    {"1.015", F::kBoolean, "reset", "", 0, 1, kReset},
    {"1.016", F::kBoolean, "acknowledge", "", 0, 1, kAcknowledge},
    {"1.017", F::kBoolean, "trigger", "", 0, 1, kTrigger},
    {"1.018", F::kBoolean, "occupancy", "", 0, 1, kOccupancy},
    {"1.019", F::kBoolean, "window/door", "", 0, 1, kWindowDoor},
    {"1.021", F::kBoolean, "logical function", "", 0, 1, kLogicalFunction},
    {"1.022", F::kBoolean, "scene A/B", "", 0, 1, kSceneAB},
    {"1.023", F::kBoolean, "shutter/blinds mode", "", 0, 1, kShutterBlindsMode},
    {"1.024", F::kBoolean, "day/night", "", 0, 1, kDayNight},
    {"1.100", F::kBoolean, "heat/cool", "", 0, 1, kHeatCool},
    {"1.1200", F::kBoolean, "consumer/producer", "", 0, 1, kConsumerProducer},
    {"1.1201", F::kBoolean, "energy direction", "", 0, 1, kEnergyDirection},

    {"2", F::kControlled, "1-bit value with control", "", 0, 1, kBits},
    {"2.001", F::kControlled, "switch control", "", 0, 1, kSwitch},
    {"2.002", F::kControlled, "boolean control", "", 0, 1, kBoolean},
    {"2.003", F::kControlled, "enable control", "", 0, 1, kEnable},
    {"2.004", F::kControlled, "ramp control", "", 0, 1, kRamp},
    {"2.005", F::kControlled, "alarm control", "", 0, 1, kAlarm},
    {"2.006", F::kControlled, "binary value control", "", 0, 1, kBinaryValue},
    {"2.007", F::kControlled, "step control", "", 0, 1, kStep},
    {"2.008", F::kControlled, "direction control 1", "", 0, 1, kUpDown},
    {"2.009", F::kControlled, "direction control 2", "", 0, 1, kOpenClose},
    {"2.010", F::kControlled, "start control", "", 0, 1, kStart},
    {"2.011", F::kControlled, "state control", "", 0, 1, kState},
    {"2.012", F::kControlled, "invert control", "", 0, 1, kInvert},

    {"3", F::kStep, "3-bit value with control", "", 0, 7, kBits},
    {"3.007", F::kStep, "dimming control", "", 0, 7, kStep},
    {"3.008", F::kStep, "blinds control", "", 0, 7, kUpDown},

    {"4", F::kCharLatin1, "character", "", 0, 0},
    {"4.001", F::kCharAscii, "character (ASCII)", "", 0, 0},
    {"4.002", F::kCharLatin1, "character (ISO-8859-1)", "", 0, 0},

    {"5", F::kUnsigned8, "8-bit unsigned value", "", 0, kU8},
    {"5.001", F::kUnsigned8, "percentage (0..100%)", "%", 0, 100, {}, kPercent},
    {"5.003", F::kUnsigned8, "angle", "°", 0, 360, {}, kAngle},
    {"5.004", F::kUnsigned8, "percentage (0..255%)", "%", 0, kU8},
    {"5.005", F::kUnsigned8, "ratio (0..255)", "", 0, kU8},
    {"5.006", F::kUnsigned8, "tariff (0..254)", "", 0, 254},
    {"5.010", F::kUnsigned8, "counter pulses (0..255)", "", 0, kU8},
    {"5.100", F::kUnsigned8, "fan stage (0..255)", "", 0, kU8},

    {"6", F::kSigned8, "8-bit signed value", "", kS8Min, kS8Max},
    {"6.001", F::kSigned8, "percentage (-128..127%)", "%", kS8Min, kS8Max},
    {"6.010", F::kSigned8, "counter pulses (-128..127)", "", kS8Min, kS8Max},
    {"6.020", F::kStatusMode, "status with mode", "", 0, 0},

    {"7", F::kUnsigned16, "2-byte unsigned value", "", 0, kU16},
    {"7.001", F::kUnsigned16, "pulses", "", 0, kU16},
    {"7.002", F::kUnsigned16, "time period", "ms", 0, kU16},
    {"7.003",
     F::kUnsigned16,
     "time period (10 ms)",
     "ms",
     0,
     655350,
     {},
     kTimes10},
    {"7.004",
     F::kUnsigned16,
     "time period (100 ms)",
     "ms",
     0,
     6553500,
     {},
     kTimes100},
    {"7.005", F::kUnsigned16, "time period", "s", 0, kU16},
    {"7.006", F::kUnsigned16, "time period", "min", 0, kU16},
    {"7.007", F::kUnsigned16, "time period", "h", 0, kU16},
    {"7.010", F::kUnsigned16, "property data type", "", 0, kU16},
    {"7.011", F::kUnsigned16, "length", "mm", 0, kU16},
    {"7.012", F::kUnsigned16, "current", "mA", 0, kU16},
    {"7.013", F::kUnsigned16, "brightness", "lx", 0, kU16},
    {"7.600", F::kUnsigned16, "absolute colour temperature", "K", 0, kU16},

    {"8", F::kSigned16, "2-byte signed value", "", kS16Min, kS16Max},
    {"8.001", F::kSigned16, "pulses difference", "", kS16Min, kS16Max},
    {"8.002", F::kSigned16, "time lag", "ms", kS16Min, kS16Max},
    {"8.003",
     F::kSigned16,
     "time lag (10 ms)",
     "ms",
     -327680,
     327670,
     {},
     kTimes10},
    {"8.004",
     F::kSigned16,
     "time lag (100 ms)",
     "ms",
     -3276800,
     3276700,
     {},
     kTimes100},
    {"8.005", F::kSigned16, "time lag", "s", kS16Min, kS16Max},
    {"8.006", F::kSigned16, "time lag", "min", kS16Min, kS16Max},
    {"8.007", F::kSigned16, "time lag", "h", kS16Min, kS16Max},
    {"8.010",
     F::kSigned16,
     "percentage difference",
     "%",
     -327.68,
     327.67,
     {},
     kHundredths},
    {"8.011", F::kSigned16, "rotation angle", "°", kS16Min, kS16Max},
    {"8.012", F::kSigned16, "length", "m", kS16Min, kS16Max},

    {"9", F::kFloat16, "2-byte float value", "", kF16Min, kF16Max},
    {"9.001", F::kFloat16, "temperature", "°C", -273, kF16Max},
    {"9.002", F::kFloat16, "temperature difference", "K", kKnx9Min, kF16Max},
    {"9.003", F::kFloat16, "kelvin/hour", "K/h", kKnx9Min, kF16Max},
    {"9.004", F::kFloat16, "lux", "lx", 0, kF16Max},
    {"9.005", F::kFloat16, "speed", "m/s", 0, kF16Max},
    {"9.006", F::kFloat16, "pressure", "Pa", 0, kF16Max},
    {"9.007", F::kFloat16, "humidity", "%", 0, kF16Max},
    {"9.008", F::kFloat16, "parts/million", "ppm", 0, kF16Max},
    {"9.009", F::kFloat16, "air flow", "m³/h", kKnx9Min, kF16Max},
    {"9.010", F::kFloat16, "time", "s", kKnx9Min, kF16Max},
    {"9.011", F::kFloat16, "time", "ms", kKnx9Min, kF16Max},
    {"9.020", F::kFloat16, "voltage", "mV", kKnx9Min, kF16Max},
    {"9.021", F::kFloat16, "current", "mA", kKnx9Min, kF16Max},
    {"9.022", F::kFloat16, "power density", "W/m²", kKnx9Min, kF16Max},
    {"9.023", F::kFloat16, "kelvin/percent", "K/%", kKnx9Min, kF16Max},
    {"9.024", F::kFloat16, "power", "kW", kKnx9Min, kF16Max},
    {"9.025", F::kFloat16, "volume flow", "l/h", kKnx9Min, kF16Max},
    {"9.026", F::kFloat16, "rain amount", "l/m²", kF16Min, kF16Max},
    {"9.027", F::kFloat16, "temperature", "°F", -459.6, kF16Max},
    {"9.028", F::kFloat16, "wind speed", "km/h", 0, kF16Max},
    {"9.029", F::kFloat16, "absolute humidity", "g/m³", 0, kF16Max},
    {"9.030", F::kFloat16, "concentration", "µg/m³", 0, kF16Max},

    {"10", F::kTimeOfDay, "time of day", "", 0, 0},
    {"10.001", F::kTimeOfDay, "time of day", "", 0, 0},
    {"11", F::kDate, "date", "", 0, 0},
    {"11.001", F::kDate, "date", "", 0, 0},

    {"12", F::kUnsigned32, "4-byte unsigned value", "", 0, kU32},
    {"12.001", F::kUnsigned32, "counter pulses (unsigned)", "", 0, kU32},
    {"12.100", F::kUnsigned32, "counter time", "s", 0, kU32},
    {"12.101", F::kUnsigned32, "counter time", "min", 0, kU32},
    {"12.102", F::kUnsigned32, "counter time", "h", 0, kU32},
    {"12.1200", F::kUnsigned32, "volume liquid", "l", 0, kU32},
    {"12.1201", F::kUnsigned32, "volume", "m³", 0, kU32},

    {"13", F::kSigned32, "4-byte signed value", "", kS32Min, kS32Max},
    {"13.001", F::kSigned32, "counter pulses (signed)", "", kS32Min, kS32Max},
    {"13.002",
     F::kSigned32,
     "flow rate",
     "m³/h",
     -214748.3648,
     214748.3647,
     {},
     kTenThousandths},
    {"13.010", F::kSigned32, "active energy", "Wh", kS32Min, kS32Max},
    {"13.011", F::kSigned32, "apparent energy", "VAh", kS32Min, kS32Max},
    {"13.012", F::kSigned32, "reactive energy", "VARh", kS32Min, kS32Max},
    {"13.013", F::kSigned32, "active energy", "kWh", kS32Min, kS32Max},
    {"13.014", F::kSigned32, "apparent energy", "kVAh", kS32Min, kS32Max},
    {"13.015", F::kSigned32, "reactive energy", "kVARh", kS32Min, kS32Max},
    {"13.016", F::kSigned32, "active energy", "MWh", kS32Min, kS32Max},
    {"13.100", F::kSigned32, "long delta time", "s", kS32Min, kS32Max},
    {"13.1200", F::kSigned32, "delta volume liquid", "l", kS32Min, kS32Max},
    {"13.1201", F::kSigned32, "delta volume", "m³", kS32Min, kS32Max},

    {"14", F::kFloat32, "4-byte float value", "", -kF32, kF32},
    {"14.000", F::kFloat32, "acceleration", "m/s²", -kF32, kF32},
    {"14.001", F::kFloat32, "angular acceleration", "rad/s²", -kF32, kF32},
    {"14.002", F::kFloat32, "activation energy", "J/mol", -kF32, kF32},
    {"14.003", F::kFloat32, "activity", "s⁻¹", -kF32, kF32},
    {"14.004", F::kFloat32, "mol", "mol", -kF32, kF32},
    {"14.005", F::kFloat32, "amplitude", "", -kF32, kF32},
    {"14.006", F::kFloat32, "angle", "rad", -kF32, kF32},
    {"14.007", F::kFloat32, "angle", "°", -kF32, kF32},
    {"14.008", F::kFloat32, "angular momentum", "J s", -kF32, kF32},
    {"14.009", F::kFloat32, "angular velocity", "rad/s", -kF32, kF32},
    {"14.010", F::kFloat32, "area", "m²", -kF32, kF32},
    {"14.011", F::kFloat32, "capacitance", "F", -kF32, kF32},
    {"14.012", F::kFloat32, "surface charge density", "C/m²", -kF32, kF32},
    {"14.013", F::kFloat32, "volume charge density", "C/m³", -kF32, kF32},
    {"14.014", F::kFloat32, "compressibility", "m²/N", -kF32, kF32},
    {"14.015", F::kFloat32, "conductance", "S", -kF32, kF32},
    {"14.016", F::kFloat32, "electrical conductivity", "S/m", -kF32, kF32},
    {"14.017", F::kFloat32, "density", "kg/m³", -kF32, kF32},
    {"14.018", F::kFloat32, "electric charge", "C", -kF32, kF32},
    {"14.019", F::kFloat32, "electric current", "A", -kF32, kF32},
    {"14.020", F::kFloat32, "electric current density", "A/m²", -kF32, kF32},
    {"14.021", F::kFloat32, "electric dipole moment", "C m", -kF32, kF32},
    {"14.022", F::kFloat32, "electric displacement", "C/m²", -kF32, kF32},
    {"14.023", F::kFloat32, "electric field strength", "V/m", -kF32, kF32},
    {"14.024", F::kFloat32, "electric flux", "V m", -kF32, kF32},
    {"14.025", F::kFloat32, "electric flux density", "C/m²", -kF32, kF32},
    {"14.026", F::kFloat32, "electric polarization", "C/m²", -kF32, kF32},
    {"14.027", F::kFloat32, "electric potential", "V", -kF32, kF32},
    {"14.028", F::kFloat32, "electric potential difference", "V", -kF32, kF32},
    {"14.029", F::kFloat32, "electromagnetic moment", "A m²", -kF32, kF32},
    {"14.030", F::kFloat32, "electromotive force", "V", -kF32, kF32},
    {"14.031", F::kFloat32, "energy", "J", -kF32, kF32},
    {"14.032", F::kFloat32, "force", "N", -kF32, kF32},
    {"14.033", F::kFloat32, "frequency", "Hz", -kF32, kF32},
    {"14.034", F::kFloat32, "angular frequency", "rad/s", -kF32, kF32},
    {"14.035", F::kFloat32, "heat capacity", "J/K", -kF32, kF32},
    {"14.036", F::kFloat32, "heat flow rate", "W", -kF32, kF32},
    {"14.037", F::kFloat32, "heat quantity", "J", -kF32, kF32},
    {"14.038", F::kFloat32, "impedance", "Ω", -kF32, kF32},
    {"14.039", F::kFloat32, "length", "m", -kF32, kF32},
    {"14.040", F::kFloat32, "light quantity", "J", -kF32, kF32},
    {"14.041", F::kFloat32, "luminance", "cd/m²", -kF32, kF32},
    {"14.042", F::kFloat32, "luminous flux", "lm", -kF32, kF32},
    {"14.043", F::kFloat32, "luminous intensity", "cd", -kF32, kF32},
    {"14.044", F::kFloat32, "magnetic field strength", "A/m", -kF32, kF32},
    {"14.045", F::kFloat32, "magnetic flux", "Wb", -kF32, kF32},
    {"14.046", F::kFloat32, "magnetic flux density", "T", -kF32, kF32},
    {"14.047", F::kFloat32, "magnetic moment", "A m²", -kF32, kF32},
    {"14.048", F::kFloat32, "magnetic polarization", "T", -kF32, kF32},
    {"14.049", F::kFloat32, "magnetization", "A/m", -kF32, kF32},
    {"14.050", F::kFloat32, "magnetomotive force", "A", -kF32, kF32},
    {"14.051", F::kFloat32, "mass", "kg", -kF32, kF32},
    {"14.052", F::kFloat32, "mass flux", "kg/s", -kF32, kF32},
    {"14.053", F::kFloat32, "momentum", "N/s", -kF32, kF32},
    {"14.054", F::kFloat32, "phase angle", "rad", -kF32, kF32},
    {"14.055", F::kFloat32, "phase angle", "°", -kF32, kF32},
    {"14.056", F::kFloat32, "power", "W", -kF32, kF32},
    {"14.057", F::kFloat32, "power factor", "cos Φ", -kF32, kF32},
    {"14.058", F::kFloat32, "pressure", "Pa", -kF32, kF32},
    {"14.059", F::kFloat32, "reactance", "Ω", -kF32, kF32},
    {"14.060", F::kFloat32, "resistance", "Ω", -kF32, kF32},
    {"14.061", F::kFloat32, "resistivity", "Ω m", -kF32, kF32},
    {"14.062", F::kFloat32, "self inductance", "H", -kF32, kF32},
    {"14.063", F::kFloat32, "solid angle", "sr", -kF32, kF32},
    {"14.064", F::kFloat32, "sound intensity", "W/m²", -kF32, kF32},
    {"14.065", F::kFloat32, "speed", "m/s", -kF32, kF32},
    {"14.066", F::kFloat32, "stress", "Pa", -kF32, kF32},
    {"14.067", F::kFloat32, "surface tension", "N/m", -kF32, kF32},
    {"14.068", F::kFloat32, "common temperature", "°C", -kF32, kF32},
    {"14.069", F::kFloat32, "absolute temperature", "K", -kF32, kF32},
    {"14.070", F::kFloat32, "temperature difference", "K", -kF32, kF32},
    {"14.071", F::kFloat32, "thermal capacity", "J/K", -kF32, kF32},
    {"14.072", F::kFloat32, "thermal conductivity", "W/(m K)", -kF32, kF32},
    {"14.073", F::kFloat32, "thermoelectric power", "V/K", -kF32, kF32},
    {"14.074", F::kFloat32, "time", "s", -kF32, kF32},
    {"14.075", F::kFloat32, "torque", "N m", -kF32, kF32},
    {"14.076", F::kFloat32, "volume", "m³", -kF32, kF32},
    {"14.077", F::kFloat32, "volume flux", "m³/s", -kF32, kF32},
    {"14.078", F::kFloat32, "weight", "N", -kF32, kF32},
    {"14.079", F::kFloat32, "work", "J", -kF32, kF32},
    {"14.080", F::kFloat32, "apparent power", "VA", -kF32, kF32},
    {"14.1200", F::kFloat32, "volume flux", "m³/h", -kF32, kF32},
    {"14.1201", F::kFloat32, "volume flux", "l/s", -kF32, kF32},

    {"15", F::kAccessData, "entrance access", "", 0, 0},
    {"15.000", F::kAccessData, "entrance access", "", 0, 0},

    {"16", F::kStringLatin1, "character string", "", 0, 0},
    {"16.000", F::kStringAscii, "character string (ASCII)", "", 0, 0},
    {"16.001", F::kStringLatin1, "character string (ISO-8859-1)", "", 0, 0},

    {"17", F::kUnsigned8, "scene number", "", 0, 63},
    {"17.001", F::kUnsigned8, "scene number", "", 0, 63},
    {"18", F::kSceneControl, "scene control", "", 0, 0},
    {"18.001", F::kSceneControl, "scene control", "", 0, 0},
    {"19", F::kDateTime, "date and time", "", 0, 0},
    {"19.001", F::kDateTime, "date and time", "", 0, 0},

    {"20.001", F::kEnum8, "SCLO mode", "", 0, 0, kScloMode},
    {"20.002", F::kEnum8, "building mode", "", 0, 0, kBuildingMode},
    {"20.003", F::kEnum8, "occupancy mode", "", 0, 0, kOccupancyMode},
    {"20.004", F::kEnum8, "priority", "", 0, 0, kPriority},
    {"20.005", F::kEnum8, "light application mode", "", 0, 0,
     kLightApplicationMode},
    {"20.006", F::kEnum8, "application area", "", 0, 0, kApplicationAreas},
    {"20.007", F::kEnum8, "alarm class type", "", 0, 0, kAlarmClassType},
    {"20.008", F::kEnum8, "PSU mode", "", 0, 0, kPsuMode},
    {"20.011", F::kEnum8, "error class system", "", 0, 0, kErrorClassSystem},
    {"20.012", F::kEnum8, "error class HVAC", "", 0, 0, kErrorClassHvac},
    {"20.013", F::kEnum8, "time delay", "", 0, 0, kTimeDelay},
    {"20.014", F::kEnum8, "wind force scale", "", 0, 0, kWindForceScale},
    {"20.017", F::kEnum8, "sensor select", "", 0, 0, kSensorSelect},
    {"20.020", F::kEnum8, "actuator connect type", "", 0, 0,
     kActuatorConnectType},
    {"20.021", F::kEnum8, "cloud cover", "", 0, 0, kCloudCover},
    {"20.022", F::kEnum8, "power return mode", "", 0, 0, kPowerReturnMode},
    {"20.100", F::kEnum8, "fuel type", "", 0, 0, kFuelType},
    {"20.101", F::kEnum8, "burner type", "", 0, 0, kBurnerType},
    {"20.102", F::kEnum8, "HVAC mode", "", 0, 0, kHvacMode},
    {"20.103", F::kEnum8, "DHW mode", "", 0, 0, kDhwMode},
    {"20.104", F::kEnum8, "load priority", "", 0, 0, kLoadPriority},
    {"20.105", F::kEnum8, "HVAC control mode", "", 0, 0, kHvacControlMode},
    {"20.106", F::kEnum8, "HVAC emergency mode", "", 0, 0, kHvacEmergencyMode},
    {"20.107", F::kEnum8, "changeover mode", "", 0, 0, kChangeoverMode},
    {"20.108", F::kEnum8, "valve mode", "", 0, 0, kValveMode},
    {"20.109", F::kEnum8, "damper mode", "", 0, 0, kDamperMode},
    {"20.110", F::kEnum8, "heater mode", "", 0, 0, kHeaterMode},
    {"20.111", F::kEnum8, "fan mode", "", 0, 0, kFanMode},
    {"20.112", F::kEnum8, "master/slave mode", "", 0, 0, kMasterSlaveMode},
    {"20.113", F::kEnum8, "status room setpoint", "", 0, 0,
     kStatusRoomSetpoint},
    {"20.114", F::kEnum8, "metering device type", "", 0, 0,
     kMeteringDeviceType},
    {"20.115", F::kEnum8, "humidification mode", "", 0, 0, kHumidificationMode},
    {"20.120", F::kEnum8, "ADA type", "", 0, 0, kAdaType},
    {"20.121", F::kEnum8, "backup mode", "", 0, 0, kBackupMode},
    {"20.122", F::kEnum8, "start synchronization", "", 0, 0,
     kStartSynchronization},
    {"20.600", F::kEnum8, "behaviour lock/unlock", "", 0, 0,
     kBehaviourLockUnlock},
    {"20.601", F::kEnum8, "behaviour bus power up/down", "", 0, 0,
     kBehaviourBusPowerUpDown},
    {"20.602", F::kEnum8, "DALI fade time", "", 0, 0, kDaliFadeTime},
    {"20.603", F::kEnum8, "blinking mode", "", 0, 0, kBlinkingMode},
    {"20.604", F::kEnum8, "light control mode", "", 0, 0, kLightControlMode},
    {"20.605", F::kEnum8, "switch PB model", "", 0, 0, kSwitchPbModel},
    {"20.606", F::kEnum8, "PB action", "", 0, 0, kPbAction},
    {"20.607", F::kEnum8, "dimm PB model", "", 0, 0, kDimmPbModel},
    {"20.608", F::kEnum8, "switch on mode", "", 0, 0, kSwitchOnMode},
    {"20.609", F::kEnum8, "load type set", "", 0, 0, kLoadTypeSet},
    {"20.610", F::kEnum8, "load type detected", "", 0, 0, kLoadTypeDetected},
    {"20.611", F::kEnum8, "converter test control", "", 0, 0,
     kConverterTestControl},
    {"20.801", F::kEnum8, "SAB except behaviour", "", 0, 0,
     kSabExceptBehaviour},
    {"20.802", F::kEnum8, "SAB behaviour lock/unlock", "", 0, 0,
     kSabBehaviourLockUnlock},
    {"20.803", F::kEnum8, "SSSB mode", "", 0, 0, kSssbMode},
    {"20.612", F::kEnum8, "converter control", "", 0, 0, kConverterControl},
    {"20.613", F::kEnum8, "converter data request", "", 0, 0,
     kConverterDataRequest},
    {"20.804", F::kEnum8, "blinds control mode", "", 0, 0, kBlindsControlMode},
    {"20.1000", F::kEnum8, "communication mode", "", 0, 0, kCommunicationMode},
    {"20.1001", F::kEnum8, "additional info type", "", 0, 0,
     kAdditionalInfoType},
    {"20.1002", F::kEnum8, "RF mode select", "", 0, 0, kRfModeSelect},
    {"20.1003", F::kEnum8, "RF filter select", "", 0, 0, kRfFilterSelect},
    {"20.1004", F::kEnum8, "medium", "", 0, 0, kMedium, {}, {}, kMediumNote},
    {"20.1005", F::kEnum8, "PB function", "", 0, 0, kPbFunction},
    {"20.1200", F::kEnum8, "M-Bus breaker/valve state", "", 0, 0,
     kBreakerValveState},
    {"20.1202", F::kEnum8, "gas measurement condition", "", 0, 0,
     kGasMeasurementCondition},
    {"20.1203", F::kEnum8, "breaker status", "", 0, 0, kBreakerStatus},
    {"20.1204", F::kEnum8, "Euridis communication interface status", "", 0, 0,
     kEuridisInterfaceStatus},
    {"20.1205", F::kEnum8, "PLC status", "", 0, 0, kPlcStatus},
    {"20.1206", F::kEnum8, "peak event notice", "", 0, 0, kPeakEventNotice},
    {"20.1207", F::kEnum8, "peak event", "", 0, 0, kPeakEvent},
    {"20.1208", F::kEnum8, "TIC type", "", 0, 0, kTicType},
    {"20.1209", F::kEnum8, "type of TIC channel", "", 0, 0, kTicChannelType},

    {"21.001", F::kFlags8, "general status", "", 0, 0, kGeneralStatus},
    {"21.002", F::kFlags8, "device control", "", 0, 0, kDeviceControl},
    {"21.100", F::kFlags8, "forcing signal", "", 0, 0, kForceSign},
    {"21.101", F::kFlags8, "forcing signal cool", "", 0, 0, kForceSignCool},
    {"21.102", F::kFlags8, "room heating controller status", "", 0, 0,
     kStatusRhc},
    {"21.103", F::kFlags8, "solar DHW controller status", "", 0, 0,
     kStatusSdhwc},
    {"21.104", F::kFlags8, "fuel type set", "", 0, 0, kFuelTypeSet},
    {"21.105", F::kFlags8, "room cooling controller status", "", 0, 0,
     kStatusRcc},
    {"21.106", F::kFlags8, "ventilation controller status", "", 0, 0,
     kStatusAhu},
    {"21.601", F::kFlags8, "lighting actuator error information", "", 0, 0,
     kLightActuatorErrorInfo},
    {"21.1000", F::kFlags8, "RF communication mode info", "", 0, 0,
     kRfModeInfo},
    {"21.1001", F::kFlags8, "cEMI server supported RF filtering modes", "", 0,
     0, kRfFilterInfo},
    {"21.1002", F::kFlags8, "security report", "", 0, 0, kSecurityReport},
    {"21.1010", F::kFlags8, "channel activation for 8 channels", "", 0, 0,
     kChannelActivationFor8Channels},
    {"21.1200", F::kFlags8, "virtual dry contact", "", 0, 0,
     kVirtualDryContact},
    {"21.1201",
     F::kFlags8,
     "phases status",
     "",
     0,
     0,
     kPhasesStatus,
     {},
     {},
     kPhasesStatusNote},

    {"22.100", F::kFlags16, "DHW controller status", "", 0, 0, kStatusDhwc},
    {"22.101", F::kFlags16, "room heating/cooling controller status", "", 0, 0,
     kRoomHeatingCoolingControllerStatus},
    {"22.1000", F::kFlags16, "media", "", 0, 0, kMedia},
    {"22.1010", F::kFlags16, "channel activation for 16 channels", "", 0, 0,
     kChannelActivationFor16Channels},

    {"23.001", F::kEnum2, "on/off action", "", 0, 0, kOnOffAction},
    {"23.002", F::kEnum2, "alarm reaction", "", 0, 0, kAlarmReaction},
    {"23.003", F::kEnum2, "up/down action", "", 0, 0, kUpDownAction},
    {"23.102", F::kEnum2, "HVAC push button action", "", 0, 0,
     kHvacPushButtonAction},

    {"24.001", F::kStringLatin1Variable, "variable string (ISO-8859-1)", "", 0,
     0},
    {"25.1000", F::kDoubleNibble, "double nibble", "", 0, 0},
    {"26.001", F::kSceneInfo, "scene information", "", 0, 0},
    {"27.001", F::kFlags32, "combined info on/off", "", 0, 0,
     kCombinedInfoOnOff},
    {"28.001", F::kStringUtf8, "UTF-8 string", "", 0, 0},

    {"29", F::kSigned64, "8-byte signed value", "", kS64Min, kS64Max},
    {"29.010", F::kSigned64, "active energy", "Wh", kS64Min, kS64Max},
    {"29.011", F::kSigned64, "apparent energy", "VAh", kS64Min, kS64Max},
    {"29.012", F::kSigned64, "reactive energy", "VARh", kS64Min, kS64Max},
    {"30.1010", F::kFlags24, "channel activation for 24 channels", "", 0, 0,
     kChannelActivationFor24Channels},
    {"31.101", F::kEnum3, "PB action HVAC extended", "", 0, 0,
     kPbActionHvacExtended},

    {"200.100",
     F::kBitZ8,
     "heat/cool with status/command",
     "",
     0,
     1,
     kHeatCool,
     {},
     kHeatCoolField},
    {"200.101",
     F::kBitZ8,
     "binary value with status/command",
     "",
     0,
     1,
     kBinaryValue,
     {},
     kBinaryValueField},
    {"201.100",
     F::kEnumZ8,
     "HVAC operating mode with status/command",
     "",
     0,
     0,
     kHvacMode,
     {},
     kHvacModeField},
    {"201.102",
     F::kEnumZ8,
     "DHW mode with status/command",
     "",
     0,
     0,
     kDhwMode,
     {},
     kDhwModeField},
    {"201.104",
     F::kEnumZ8,
     "HVAC controlling mode with status/command",
     "",
     0,
     0,
     kHvacControlMode,
     {},
     kHvacContrModeField},
    {"201.105",
     F::kEnumZ8,
     "enable heat/cool stage with status/command",
     "",
     0,
     0,
     kEnableHeatCoolStage,
     {},
     kEnableHeatCoolStageField},
    {"201.107",
     F::kEnumZ8,
     "building mode with status/command",
     "",
     0,
     0,
     kBuildingMode,
     {},
     kBuildingModeField},
    {"201.108",
     F::kEnumZ8,
     "occupancy mode with status/command",
     "",
     0,
     0,
     kOccupancyMode,
     {},
     kOccModeField},
    {"201.109",
     F::kEnumZ8,
     "HVAC emergency mode with status/command",
     "",
     0,
     0,
     kHvacEmergencyMode,
     {},
     kHvacEmergModeField},
    {"202.001",
     F::kUnsigned8Z8,
     "relative value with status/command",
     "%",
     0,
     kU8,
     {},
     {},
     kRelValueField},
    {"202.002",
     F::kUnsigned8Z8,
     "counter value (0..255) with status/command",
     "",
     0,
     kU8,
     {},
     {},
     kCounterValueField},
    {"203.002",
     F::kUnsigned16Z8,
     "time period with status/command",
     "ms",
     0,
     kU16,
     {},
     {},
     kTimePeriodField},
    {"203.003",
     F::kUnsigned16Z8,
     "time period (10 ms) with status/command",
     "ms",
     0,
     655350,
     {},
     kTimes10,
     kTimePeriodField},
    {"203.004",
     F::kUnsigned16Z8,
     "time period (100 ms) with status/command",
     "ms",
     0,
     6553500,
     {},
     kTimes100,
     kTimePeriodField},
    {"203.005",
     F::kUnsigned16Z8,
     "time period with status/command",
     "s",
     0,
     kU16,
     {},
     {},
     kTimePeriodField},
    {"203.006",
     F::kUnsigned16Z8,
     "time period with status/command",
     "min",
     0,
     kU16,
     {},
     {},
     kTimePeriodField},
    {"203.007",
     F::kUnsigned16Z8,
     "time period with status/command",
     "h",
     0,
     kU16,
     {},
     {},
     kTimePeriodField},
    {"203.011",
     F::kUnsigned16Z8,
     "flow rate with status/command",
     "l/h",
     0,
     655.35,
     {},
     kHundredths,
     kFlowRateField},
    {"203.012",
     F::kUnsigned16Z8,
     "counter value (0..65535) with status/command",
     "",
     0,
     kU16,
     {},
     {},
     kCounterValueField},
    {"203.013",
     F::kUnsigned16Z8,
     "electric current with status/command",
     "µA",
     0,
     655.35,
     {},
     kHundredths,
     kElCurrentField},
    {"203.014",
     F::kUnsigned16Z8,
     "power with status/command",
     "kW",
     0,
     kU16,
     {},
     {},
     kPowerField},
    {"203.015",
     F::kUnsigned16Z8,
     "atmospheric pressure with status/command",
     "mbar",
     0,
     3276.75,
     {},
     kTwentieths,
     kAtmPressureField},
    {"203.017",
     F::kUnsigned16Z8,
     "percentage (0..655.35%) with status/command",
     "%",
     0,
     655.35,
     {},
     kHundredths,
     kPercentValueField},
    {"203.100",
     F::kUnsigned16Z8,
     "HVAC air quality with status/command",
     "ppm",
     0,
     kU16,
     {},
     {},
     kHvacAirQualField},
    {"203.101",
     F::kUnsigned16Z8,
     "wind speed with status/command",
     "m/s",
     0,
     655.35,
     {},
     kHundredths,
     kWindSpeedField},
    {"203.102",
     F::kUnsigned16Z8,
     "sun intensity with status/command",
     "W/m²",
     0,
     1400,
     {},
     kTwentieths,
     kSunIntensityField},
    {"203.104",
     F::kUnsigned16Z8,
     "HVAC air flow absolute value with status/command",
     "m³/h",
     0,
     kU16,
     {},
     {},
     kHvacAirFlowField},
    {"204.001",
     F::kSigned8Z8,
     "relative signed value with status/command",
     "%",
     -100,
     100,
     {},
     {},
     kRelSignedValueField},
    {"205.002",
     F::kSigned16Z8,
     "time lag with status/command",
     "ms",
     kS16Min,
     kS16Max,
     {},
     {},
     kDeltaTimeField},
    {"205.003",
     F::kSigned16Z8,
     "time lag (10 ms) with status/command",
     "ms",
     -327680,
     327670,
     {},
     kTimes10,
     kDeltaTimeField},
    {"205.004",
     F::kSigned16Z8,
     "time lag (100 ms) with status/command",
     "ms",
     -3276800,
     3276700,
     {},
     kTimes100,
     kDeltaTimeField},
    {"205.005",
     F::kSigned16Z8,
     "time lag with status/command",
     "s",
     kS16Min,
     kS16Max,
     {},
     {},
     kDeltaTimeField},
    {"205.006",
     F::kSigned16Z8,
     "time lag with status/command",
     "min",
     kS16Min,
     kS16Max,
     {},
     {},
     kDeltaTimeField},
    {"205.007",
     F::kSigned16Z8,
     "time lag with status/command",
     "h",
     kS16Min,
     kS16Max,
     {},
     {},
     kDeltaTimeField},
    {"205.017",
     F::kSigned16Z8,
     "percentage difference with status/command",
     "%",
     -327.68,
     327.67,
     {},
     kHundredths,
     kRelSignedValueField},
    {"205.100",
     F::kSigned16Z8,
     "HVAC absolute temperature with status/command",
     "°C",
     -273,
     655.34,
     {},
     kFiftieths,
     kTempField},
    {"205.101",
     F::kSigned16Z8,
     "HVAC relative temperature with status/command",
     "K",
     -273,
     655.34,
     {},
     kFiftieths,
     kTempField},
    {"205.102",
     F::kSigned16Z8,
     "HVAC air flow relative value with status/command",
     "m³/h",
     kS16Min,
     kS16Max,
     {},
     {},
     kHvacAirFlowField},
    {"206.100",
     F::kModeNext,
     "HVAC mode and time delay",
     "",
     0,
     0,
     kHvacModeNext,
     {},
     kHvacModeField},
    {"206.102",
     F::kModeNext,
     "DHW mode and time delay",
     "",
     0,
     0,
     kDhwModeNext,
     {},
     kDhwModeField},
    {"206.104",
     F::kModeNext,
     "occupancy mode and time delay",
     "",
     0,
     0,
     kOccupancyMode,
     {},
     kOccModeField},
    {"206.105",
     F::kModeNext,
     "building mode and time delay",
     "",
     0,
     0,
     kBuildingMode,
     {},
     kBuildingModeField},
    {"207.100",
     F::kValueFlags8,
     "status burner controller",
     "%",
     0,
     100,
     kStatusBuc,
     {},
     kPrelBurnerField},
    {"207.101",
     F::kValueFlags8,
     "locking signal",
     "%",
     0,
     100,
     kLockSign,
     {},
     kPwrReductionField},
    {"207.102",
     F::kValueFlags8,
     "boiler controller demand signal",
     "%",
     0,
     100,
     kValueDemBoc,
     {},
     kRelBurnerDemField},
    {"207.104",
     F::kValueFlags8,
     "actuator position demand",
     "%",
     0,
     100,
     kActPosDemAbs,
     {},
     kActPosDemAbsField},
    {"207.105",
     F::kValueFlags8,
     "actuator position status",
     "%",
     0,
     100,
     kStatusAct,
     {},
     kActPosField},
    {"207.600", F::kValueFlags8, "status lighting actuator", "%", 0, 100,
     kStatusLightingActuator, kPercent, kActualValueField},
    {"209.100", F::kTempFlags8, "heat producer manager status", "°C", -273,
     655.34, kStatusHpm, kFiftieths, kTempFlowProdSegmHField},
    {"209.101", F::kTempFlags8, "room temperature demand", "°C", -273, 655.34,
     kTempRoomDemAbs, kFiftieths, kTempRoomDemField},
    {"209.102", F::kTempFlags8, "cold water producer manager status", "°C",
     -273, 655.34, kStatusCpm, kFiftieths, kTempFlowProdSegmCField},
    {"209.103", F::kTempFlags8, "water temperature controller status", "°C",
     -273, 655.34, kStatusWtc, kFiftieths, kTempWaterField},
    {"210.100", F::kTempFlags16, "consumer flow temperature demand", "°C", -273,
     655.34, kTempFlowWaterDemAbs, kFiftieths, kTempFlowDemField},
    {"211.100", F::kEnergyDemWater, "energy demand water", "", 0, 0},
    {"212.100",
     F::kSigned16x3,
     "3x set of room temperature setpoint shift values",
     "K",
     -655.34,
     655.34,
     {},
     kFiftieths,
     kSetpointShifts3},
    {"212.101",
     F::kSigned16x3,
     "3x set of room temperature absolute setpoint values",
     "°C",
     -273,
     655.34,
     {},
     kFiftieths,
     kSetpoints3},
    {"213.100",
     F::kSigned16x4,
     "4x set of room temperature setpoints",
     "°C",
     -273,
     655.34,
     {},
     kFiftieths,
     kSetpoints4},
    {"213.101",
     F::kSigned16x4,
     "4x set of DHW temperature setpoints",
     "°C",
     -273,
     655.34,
     {},
     kFiftieths,
     kDhwSetpoints4},
    {"213.102",
     F::kSigned16x4,
     "4x set of room temperature setpoint shift values",
     "K",
     -655.34,
     655.34,
     {},
     kFiftieths,
     kSetpointShifts4},
    {"214.100", F::kTempDemand8, "heat producer manager demand signal", "", 0,
     0, kPowerFlowWaterDemHpm},
    {"214.101", F::kTempDemand8, "cold water producer manager demand signal",
     "", 0, 0, kPowerFlowWaterDemCpm},
    {"215.100",
     F::kTempDemand16,
     "status boiler controller",
     "",
     0,
     0,
     kStatusBoc,
     {},
     kBoilerFields},
    {"215.101",
     F::kTempDemand16,
     "status chiller controller",
     "",
     0,
     0,
     kStatusCc,
     {},
     kChillerFields},
    {"216.100", F::kHeatProducerData, "heat producer characteristics", "", 0,
     0},

    {"217.001", F::kVersion, "version", "", 0, 0},
    {"218.001",
     F::kSigned32Z8,
     "volume with status/command",
     "l",
     kS32Min,
     kS32Max,
     {},
     {},
     kVolumeLiterField},
    {"218.002",
     F::kSigned32Z8,
     "flow rate with status/command",
     "m³/h",
     -214748.3648,
     214748.3647,
     {},
     kTenThousandths,
     kFlowRateField},
    {"219.001",
     F::kAlarmInfo,
     "alarm info",
     "",
     0,
     0,
     {},
     {},
     {},
     kAlarmInfoNote},
    {"220.100", F::kTempNext, "next temperature and time delay", "", 0, 0},
    {"221.001", F::kSerialNumber, "serial number", "", 0, 0},
    {"222.100",
     F::kFloat16x3,
     "3x set of room temperature setpoint values (float)",
     "°C",
     -273,
     kF16Max,
     {},
     {},
     kSetpoints3},
    {"222.101",
     F::kFloat16x3,
     "3x set of room temperature setpoint shift values (float)",
     "K",
     kF16Min,
     kF16Max,
     {},
     {},
     kSetpointShifts3},
    {"223.100", F::kEnergyDemAir, "energy demand air", "", 0, 0},
    {"224.100", F::kSupplyAirSetpoints, "supply air temperature setpoints", "",
     0, 0},
    {"225.001",
     F::kScalingSpeed,
     "scaling speed",
     "ms",
     100,
     6553500,
     {},
     kTimes100},
    {"225.002", F::kScalingSpeed, "scaling step time", "ms", 1, kU16},
    {"225.003", F::kTariffNext, "next tariff", "", 0, 0},
    {"229.001", F::kMeteringValue, "metering value", "", 0, 0},
    {"230.1000", F::kMBusAddress, "M-Bus address", "", 0, 0},
    {"231.001", F::kLocale, "locale", "", 0, 0},
    {"232.600", F::kRgb, "RGB value 3x(0..255)", "", 0, 0},
    {"234.001", F::kLanguageCode, "language code", "", 0, 0},
    {"234.002", F::kRegionCode, "region code", "", 0, 0},
    {"235.001", F::kTariffEnergy, "tariff and active energy", "", 0, 0},
    {"236.001", F::kPrioritisedMode, "prioritised mode control", "", 0, 0},
    {"237.600", F::kGearDiagnostic, "DALI control gear diagnostic", "", 0, 0},
    // Main type 238 is a B2U6 field. The ids 238.003-238.006, 238.010 and
    // 238.102 that some libraries list as plain bytes are copies of 5.x and
    // 20.102 rows, not KNX types, so they are not here.
    {"238.001", F::kSceneConfig, "scene configuration", "", 0, 0},
    {"238.600", F::kDaliDiagnostic, "DALI diagnostics", "", 0, 0},
    {"239.001", F::kFlaggedScaling, "flagged scaling", "", 0, 0},
    {"240.800",
     F::kCombinedPosition,
     "combined position",
     "",
     0,
     0,
     {},
     {},
     {},
     kCombinedPositionNote},
    {"241.800", F::kStatusSab, "status shutter and sunblind actuator", "", 0,
     0},
    {"242.600", F::kXyY, "colour xyY", "", 0, 0},
    {"243.600", F::kXyYTransition, "colour transition xyY", "", 0, 0},
    {"249.600", F::kColourTransition,
     "brightness and colour temperature transition", "", 0, 0},
    {"250.600", F::kColourControl, "brightness and colour temperature control",
     "", 0, 0},
    {"251.600", F::kRgbw, "RGBW value 4x(0..100%)", "", 0, 0},
    {"252.600", F::kRgbwControl, "relative control RGBW", "", 0, 0},
    {"253.600", F::kXyYControl, "relative control xyY", "", 0, 0},
    {"254.600", F::kRgbControl, "relative control RGB", "", 0, 0},
    {"275.100",
     F::kFloat16x4,
     "4x set of room temperature setpoints (float)",
     "°C",
     -273,
     kF16Max,
     {},
     {},
     kSetpoints4},
};

}  // namespace

// Finds the row of an id by parsing it to two numbers and searching a sorted index, so it is main
// and sub type that are compared and not the text. The result points into kCatalogue and stays
// valid as long as the program runs; the caller doesn't own it. It is null for text that isn't an
// id, for an id in another notation and for one without a row, so a caller can't tell these cases
// apart and has to check before use.
const DatapointType* FindDatapointType(std::string_view id) {
  // The tool's own notation only: ETS names are read where ETS writes
  // them, in projects and maps.
  DatapointId wanted;
  // The order of the two tests matters: the notation is looked at only once the parse has
  // succeeded and filled in wanted. An id that parses well but is written in another notation is
  // turned away here, even if its numbers have a row.
  if (!ParseDatapointId(id, &wanted) ||
      wanted.notation != DatapointIdNotation::kDotted) {
    return nullptr;
  }
  // The rows by main and sub type, made on the first call: write URL -
  // looks a type up for each of its lines. Equal ids keep the catalogue's
  // order, so the first row of an id is found, as a search in order would.
  struct Key {
    // The numbers are kept parsed, so that a search compares integers and doesn't read row ids
    // again. Comparing numbers also puts 1.100 before 1.1200 and after 1.024, which is the order
    // the search relies on.
    int main;
    // The table has both "14" and "14.000", and likewise for 15 and 16. They are told apart only
    // if the parser gives an id without a subtype a number other than 0; were the two equal, a
    // search for 14.000 would end at the row "14", which stands first.
    int sub;
    // Only the address is kept. The rows sit in a constant array that doesn't move, so the pointer
    // stays good however the keys are shuffled by the sort.
    const DatapointType* row;
  };
  // A lambda called on the spot, so that the vector can be filled and sorted and still be const
  // afterwards. The language runs the initializer of a local static once, even when several
  // threads arrive together, and the others wait for it; later calls only read, so they need no
  // lock.
  static const std::vector<Key> index = [] {
    std::vector<Key> keys;
    // One key is made per row, so the final size is known and the vector doesn't have to grow and
    // copy while it is filled.
    keys.reserve(std::size(kCatalogue));
    // The loop variable has to be a reference: the address taken below must be that of the row in
    // the table, and a copy would be gone at the end of each turn.
    for (const DatapointType& row : kCatalogue) {
      DatapointId have;
      // The result isn't looked at, which makes it a rule for the table that each id in it can be
      // parsed. An id here is also expected in dotted notation, as that is the only one a search
      // is let through with.
      ParseDatapointId(row.id, &have);
      keys.push_back({have.main, have.sub, &row});
    }
    // The table isn't in numeric order throughout: 20.801 to 20.803 stand before 20.612 and
    // 20.613. Without this step the binary search below could miss rows that exist. The main type
    // decides first and the subtype only among equal main types.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      return a.main != b.main ? a.main < b.main : a.sub < b.sub;
    });
    return keys;
  }();
  // Finds the first key that is not less than the wanted id in about ten comparisons instead of a
  // walk through the table. With several rows of one id this is the first of them, which is why
  // the order among equals matters in the sort.
  const auto found = std::lower_bound(
      index.begin(), index.end(), wanted,
      [](const Key& key, const DatapointId& id) {
        // Must order keys just as the sort does, main before sub; a difference between the two
        // would break the search without any error. The arguments are a key and an id in that
        // order, the form lower_bound calls it with, so no Key has to be made for the wanted id.
        return key.main != id.main ? key.main < id.main : key.sub < id.sub;
      });
  // The search gives a place and not a match. For 1.020, which has no row, it stops at 1.021, and
  // the subtype test catches that. For a main type above 275, the highest in the table, it gives
  // the end, which must be tested first because there is no key to read there.
  if (found == index.end() || found->main != wanted.main ||
      found->sub != wanted.sub) {
    return nullptr;
  }
  // Hands out the row itself and not the key, so the index stays private to this function. Since
  // the row lies within the table, subtracting CatalogueBegin() from it gives its position there.
  return found->row;
}

// Together with CatalogueEnd this gives the rows as a pointer range for a loop. They come in the
// order of the table, not in the sorted order of the index, so 20.801 comes before 20.612.
const DatapointType* CatalogueBegin() { return std::begin(kCatalogue); }
// One past the last row: a mark to stop at, not to be read through. The range follows the array's
// size by itself, so an added row needs no change here.
const DatapointType* CatalogueEnd() { return std::end(kCatalogue); }

}  // namespace morvane_value
