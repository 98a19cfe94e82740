// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Exact bytes, text and JSON of a few worked examples per family, beside
// the round trips: a consistent mistake in both directions (a byte order,
// a bit position) passes a round trip but not these.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/codec.h"
#include "formats/payload.h"
#include "gtest/gtest.h"
#include "hex_bytes.h"
#include "support/expect_throw_msg.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

// Payloads are compared in the notation of the tables, upper-case pairs with spaces, so a failure
// prints both sides in a form that can be held against a row.
std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string out;
  AppendHex(bytes.data(), bytes.size(), &out);
  return out;
}

// The text decode prints for payload as type.
std::string DecodedText(const DatapointType& type,
                        const std::vector<unsigned char>& payload) {
  std::string text;
  AppendValueText(type, DecodeValue(type, payload.data(), payload.size()),
                  &text);
  return text;
}

// The id has to be in the catalogue, because the result is a reference. A missing one is reported
// by its id. EXPECT and not ASSERT is used because an ASSERT returns without a value, which a
// function with a result does not allow.
const DatapointType& Type(const char* id) {
  const DatapointType* type = FindDatapointType(id);
  EXPECT_NE(type, nullptr) << id;
  return *type;
}

// The JSON of a status/command octet: no bit set, fault, overridden.
#define Z8_JSON(fault, overridden)                          \
  R"("statusCommand":{"outOfService":false,"fault":)" fault \
  R"(,"overridden":)" overridden R"(,"inAlarm":false,)"     \
  R"("alarmUnacknowledged":false})"
// The arguments are quoted string literals, since the macro joins them to its own text as adjacent
// literals. The result is one JSON member without the brace of the object around it, so each row
// that uses it supplies the opening and adds "}".
#define Z8_NONE Z8_JSON("false", "false")

// Each row is checked in three directions: the payload gives the text, the payload gives the JSON,
// and the text encodes to the very same payload. A row belongs here only if encode would write
// these bytes itself; a payload that decodes but is written back differently goes into
// EncodeWritesTheDecodedValueItsOwnWay.
TEST(WorkedExamplesTest, DecodeAndEncode) {
  static const struct {
    const char* dpt;
    // Multi-byte numbers have the high byte first, and the type sets the step. 01 2C is 300, in
    // steps of 10 ms for 7.003, so 3000 ms. FF 38 is -200, in hundredths for 8.010, so -2 %. For
    // 5.001 the byte 80 is 128 of 255, or 50.196, shown as 50.2 %. For 3.007 the byte 0B is the
    // control bit 8 and the step code 3.
    const char* payload;
    // Also the input of the encode check, so the text has to carry enough to restore every bit.
    // The rounded 50.2 % does: 50.2 * 255 / 100 is 128.01, which rounds back to 128 or 80. A code
    // without a name is printed as "reserved 7", and that wording is accepted on the way back.
    const char* text;
    // A named code is a JSON string, but a reserved one is its bare number: 20.102 with 07 gives 7
    // and not "reserved 7". Two-byte floats keep a decimal, as in 21.0, while 16-bit scaled
    // setpoints drop it, as in 22. The word 7F FF in a float setpoint is "invalid" in the text and
    // null here.
    const char* json;  // null for sets of many flags, shown elsewhere
  } kCases[] = {
      {"1.100", "01", "heating", "true"},
      {"2.001", "03", "1 on", R"({"control":true,"value":true})"},
      {"3.007", "0B", "increase 3", R"({"control":true,"stepcode":3})"},
      {"5.001", "80", "50.2 %", "50.2"},
      // A to E: 1 is clear, 0 set, in the KNX datapoint-type document.
      {"6.020", "8A",
       "AClear=true BClear=false CClear=false DClear=false EClear=true mode=1",
       R"({"AClear":true,"BClear":false,"CClear":false,"DClear":false,)"
       R"("EClear":true,"mode":"1"})"},
      {"7.003", "01 2C", "3000 ms", "3000"},
      {"7.600", "0A 8C", "2700 K", "2700"},
      {"8.010", "FF 38", "-2 %", "-2"},
      {"8.010", "04 D2", "12.34 %", "12.34"},
      {"9.001", "0C 1A", "21.00 °C", "21.0"},
      {"13.002", "00 01 E2 40", "12.3456 m³/h", "12.3456"},
      {"14.080", "41 A4 00 00", "20.5 VA", "20.5"},
      {"15.000", "12 34 56 A5",
       "code=123456 detectionError=true permission=false rightToLeft=true "
       "encrypted=false index=5",
       R"({"code":123456,"detectionError":true,"permission":false,)"
       R"("rightToLeft":true,"encrypted":false,"index":5})"},
      // The two examples of the KNX datapoint-type document: code 123456,
      // access accepted, index 13; code 6789, not accepted, index 14.
      {"15.000", "12 34 56 4D",
       "code=123456 detectionError=false permission=true rightToLeft=false "
       "encrypted=false index=13",
       R"({"code":123456,"detectionError":false,"permission":true,)"
       R"("rightToLeft":false,"encrypted":false,"index":13})"},
      {"15.000", "00 67 89 0E",
       "code=006789 detectionError=false permission=false rightToLeft=false "
       "encrypted=false index=14",
       R"({"code":6789,"detectionError":false,"permission":false,)"
       R"("rightToLeft":false,"encrypted":false,"index":14})"},
      {"17.001", "3F", "63", "63"},
      {"18.001", "85", "control=learn scene=5",
       R"({"control":"learn","scene":5})"},
      {"20.102", "01", "comfort", R"("comfort")"},
      {"20.102", "07", "reserved 7", "7"},
      {"21.001", "0A", "fault, inAlarm",
       R"({"outOfService":false,"fault":true,"overridden":false,)"
       R"("inAlarm":true,"alarmUnacknowledged":false})"},
      {"21.001", "00", "none",
       R"({"outOfService":false,"fault":false,"overridden":false,)"
       R"("inAlarm":false,"alarmUnacknowledged":false})"},
      {"23.001", "02", "off/on", R"("off/on")"},
      {"26.001", "45", "inactive=true scene=5",
       R"({"inactive":true,"scene":5})"},
      {"28.001", "48 C3 A4 00", "Hä", R"("Hä")"},
      {"29.010", "FF FF FF FF FF FF FF FE", "-2 Wh", "-2"},
      {"29.010", "7F FF FF FF FF FF FF FF", "9223372036854775807 Wh",
       "9223372036854775807"},
      {"232.600", "FF 80 00", "red=255 green=128 blue=0",
       R"({"red":255,"green":128,"blue":0})"},
      // The validity octet is 000000ET: b1 for the energy, b0 the tariff.
      {"235.001", "FF FF FF FE 05 02",
       "energy=-2Wh tariff=5 tariffInvalid=false energyInvalid=true",
       R"({"energy":-2,"tariff":5,"tariffInvalid":false,)"
       R"("energyInvalid":true})"},
      {"235.001", "00 00 04 D2 05 01",
       "energy=1234Wh tariff=5 tariffInvalid=true energyInvalid=false",
       R"({"energy":1234,"tariff":5,"tariffInvalid":true,)"
       R"("energyInvalid":false})"},
      {"237.600", "04 C5",
       "convertorError=true ballastFailure=false lampFailure=false read=true "
       "groupAddress=true address=5",
       R"({"convertorError":true,"ballastFailure":false,"lampFailure":false,)"
       R"("read":true,"groupAddress":true,"address":5})"},
      // BF in b7, LF in b6 and the device address, as the KNX
      // datapoint-type document lays out 238.600.
      {"238.600", "85", "ballastFailure=true lampFailure=false address=5",
       R"({"ballastFailure":true,"lampFailure":false,"address":5})"},
      {"242.600", "FF FF 00 00 FF 02",
       "x=1 y=0 brightness=100% colourValid=true brightnessValid=false",
       R"({"x":1,"y":0,"brightness":100,"colourValid":true,)"
       R"("brightnessValid":false})"},
      {"249.600", "00 0A 0A 8C 80 07",
       "duration=1000ms colourTemperature=2700K brightness=50.2% "
       "durationValid=true colourTemperatureValid=true brightnessValid=true",
       R"({"duration":1000,"colourTemperature":2700,"brightness":50.2,)"
       R"("durationValid":true,"colourTemperatureValid":true,)"
       R"("brightnessValid":true})"},
      {"250.600", "0B 01 03",
       "colourTemperature=+3 brightness=-1 colourTemperatureValid=true "
       "brightnessValid=true",
       R"({"colourTemperature":{"control":true,"stepcode":3},)"
       R"("brightness":{"control":false,"stepcode":1},)"
       R"("colourTemperatureValid":true,"brightnessValid":true})"},
      {"251.600", "FF 00 80 00 00 09",
       "red=100% green=0% blue=50.2% white=0% redValid=true greenValid=false "
       "blueValid=false whiteValid=true",
       R"({"red":100,"green":0,"blue":50.2,"white":0,"redValid":true,)"
       R"("greenValid":false,"blueValid":false,"whiteValid":true})"},
      // Octets 8-7 the fading time, 6-5 y, 4-3 x, as the octet drawing of
      // the KNX datapoint-type document has them.
      {"243.600", "00 0A 50 00 40 00 80 03",
       "duration=1000ms y=0.3125 x=0.25 brightness=50.2% colourValid=true "
       "brightnessValid=true",
       R"({"duration":1000,"y":0.3125,"x":0.25,"brightness":50.2,)"
       R"("colourValid":true,"brightnessValid":true})"},
      {"253.600", "0B 01 00 05",
       "x=+3 y=-1 brightness=-0 xValid=true yValid=false brightnessValid=true",
       R"({"x":{"control":true,"stepcode":3},"y":{"control":false,"stepcode":1},)"
       R"("brightness":{"control":false,"stepcode":0},"xValid":true,)"
       R"("yValid":false,"brightnessValid":true})"},
      {"254.600", "09 00 0F", "red=+1 green=-0 blue=+7",
       R"({"red":{"control":true,"stepcode":1},)"
       R"("green":{"control":false,"stepcode":0},)"
       R"("blue":{"control":true,"stepcode":7}})"},
      // 19.001: a part its flag marks unused is null while its bits are
      // zero, and shown as stored otherwise.
      {"19.001", "00 00 00 00 00 00 1A 00", "NY ND NT",
       R"({"year":null,"month":null,"dayOfMonth":null,"hour":null,)"
       R"("minutes":null,"seconds":null,"dayOfWeek":null,"fault":false,)"
       R"("workingDay":false,"noWorkingDay":false,"noYear":true,)"
       R"("noDate":true,"noDayOfWeek":false,"noTime":true,)"
       R"("summerTime":false,"clockQuality":false})"},
      {"19.001", "7B 01 01 1F 3F 3F 02 00", "2023-01-01T31:63:63 NT",
       R"({"year":2023,"month":1,"dayOfMonth":1,"hour":31,"minutes":63,)"
       R"("seconds":63,"dayOfWeek":null,"fault":false,"workingDay":false,)"
       R"("noWorkingDay":false,"noYear":false,"noDate":false,)"
       R"("noDayOfWeek":false,"noTime":true,"summerTime":false,)"
       R"("clockQuality":false})"},
      {"19.001", "00 0C 18 52 2D 00 11 80",
       "12-24T18:45:00 Tuesday NY SUTI CLQ",
       R"({"year":null,"month":12,"dayOfMonth":24,"hour":18,"minutes":45,)"
       R"("seconds":0,"dayOfWeek":"Tuesday","fault":false,)"
       R"("workingDay":false,"noWorkingDay":false,"noYear":true,)"
       R"("noDate":false,"noDayOfWeek":false,"noTime":false,)"
       R"("summerTime":true,"clockQuality":true})"},
      // F8 01, the word -670760 encodes to, is read as that bound.
      {"9.002", "F8 01", "-670760.00 K", "-670760.0"},
      // Enumerations and sets of flags.
      {"20.021", "07", "7 oktas", R"("7 oktas")"},
      {"20.1005", "2A", "shutter up / down (for switch)",
       "\"shutter up / down (for switch)\""},
      {"20.1004", "06", "reserved 6", "6"},
      {"20.1200", "FF", "invalid", R"("invalid")"},
      {"21.100", "41", "forceRequest, roomHComf",
       R"({"forceRequest":true,"protection":false,"oversupply":false,)"
       R"("overrun":false,"dhwNorm":false,"dhwLegio":false,)"
       R"("roomHComf":true,"roomHMax":false})"},
      {"21.1201", "05", "phase1Present, phase3Present",
       R"({"phase1Present":true,"phase2Present":false,"phase3Present":true})"},
      {"22.1000", "00 22", "tp1, knxIp",
       R"({"tp1":true,"pl110":false,"rf":false,"knxIp":true})"},
      {"27.001", "00 03 00 01", "output1On, output1Valid, output2Valid",
       nullptr},
      {"30.1010", "80 00 01", "channel1, channel24", nullptr},
      {"31.101", "03", "building protection/auto",
       R"("building protection/auto")"},
      {"25.1000", "32", "busy=3 nak=2", R"({"busy":3,"nak":2})"},
      // A main value and the status/command octet.
      {"200.100", "01 02", "heatCool=heating statusCommand=fault",
       R"({"heatCool":"heating",)" Z8_JSON("true", "false") "}"},
      {"201.100", "03 00", "hvacMode=economy statusCommand=none",
       R"({"hvacMode":"economy",)" Z8_NONE "}"},
      {"201.100", "07 00", "hvacMode=reserved 7 statusCommand=none",
       R"({"hvacMode":7,)" Z8_NONE "}"},
      {"201.104", "0D 00",
       "hvacContrMode=economic heat/cool mode statusCommand=none",
       R"({"hvacContrMode":"economic heat/cool mode",)" Z8_NONE "}"},
      {"202.001", "FF 00", "relValue=255% statusCommand=none",
       R"({"relValue":255,)" Z8_NONE "}"},
      {"203.015", "4F 26 04", "atmPressure=1013.1mbar statusCommand=overridden",
       R"({"atmPressure":1013.1,)" Z8_JSON("false", "true") "}"},
      {"204.001", "9C 00", "relSignedValue=-100% statusCommand=none",
       R"({"relSignedValue":-100,)" Z8_NONE "}"},
      {"205.100", "04 3A 02", "temp=21.64°C statusCommand=fault",
       R"({"temp":21.64,)" Z8_JSON("true", "false") "}"},
      {"218.002", "00 01 E2 40 00", "flowRate=12.3456m³/h statusCommand=none",
       R"({"flowRate":12.3456,)" Z8_NONE "}"},
      {"229.001", "00 00 04 D2 03 00",
       "countVal=1234 valInfField=1Wh "
       "statusCommand=none",
       R"({"countVal":1234,"valInfField":"1Wh",)" Z8_NONE "}"},
      {"229.001", "FF FF FC 18 B0 12",
       "countVal=-1000 valInfField=0.1GJ/h "
       "statusCommand=fault,alarmUnacknowledged",
       R"({"countVal":-1000,"valInfField":"0.1GJ/h","statusCommand":)"
       R"({"outOfService":false,"fault":true,"overridden":false,)"
       R"("inAlarm":false,"alarmUnacknowledged":true}})"},
      // HVAC modes with delays, values with flags, demands.
      {"206.100", "00 1E 01", "delayTime=30min hvacMode=comfort",
       R"({"delayTime":30,"hvacMode":"comfort"})"},
      {"206.105", "00 00 02", "delayTime=0min buildingMode=building protection",
       R"({"delayTime":0,"buildingMode":"building protection"})"},
      {"207.101", "32 02",
       "pwrReduction=50% lockRequest=false "
       "typeCritical=true",
       R"({"pwrReduction":50,"lockRequest":false,"typeCritical":true})"},
      {"207.600", "80 81",
       "actualValue=50.2% validActualValue=true locked=false forced=false "
       "nightModeActive=false staircaseLightingFunction=false dimming=false "
       "localOverride=false failure=true",
       R"({"actualValue":50.2,"validActualValue":true,"locked":false,)"
       R"("forced":false,"nightModeActive":false,)"
       R"("staircaseLightingFunction":false,"dimming":false,)"
       R"("localOverride":false,"failure":true})"},
      {"209.100", "04 3A 05",
       "tempFlowProdSegmH=21.64°C tempFlowValid=true fault=false "
       "summerMode=true offPerm=false noHeatAvailable=false",
       R"({"tempFlowProdSegmH":21.64,"tempFlowValid":true,"fault":false,)"
       R"("summerMode":true,"offPerm":false,"noHeatAvailable":false})"},
      {"210.100", "04 3A 08 01",
       "tempFlowDem=21.64°C demValid=true absLoadPriority=false "
       "shiftLoadPriority=false maxTempLimit=false minTempLimit=false "
       "dhwReq=false roomCtrlReq=false ventReq=false auxAllSeasonReq=false "
       "systemPumpReq=false emergDem=false dhwLegioReq=true",
       R"({"tempFlowDem":21.64,"demValid":true,"absLoadPriority":false,)"
       R"("shiftLoadPriority":false,"maxTempLimit":false,)"
       R"("minTempLimit":false,"dhwReq":false,"roomCtrlReq":false,)"
       R"("ventReq":false,"auxAllSeasonReq":false,"systemPumpReq":false,)"
       R"("emergDem":false,"dhwLegioReq":true})"},
      {"211.100", "64 14", "energyDem=100% contrModeAct=NoDem",
       R"({"energyDem":100,"contrModeAct":"NoDem"})"},
      {"214.101", "04 38 32 05",
       "tempFlowDem=21.6°C relDemLimit=50% tempFlowDemValid=true "
       "relDemLimitValid=false chillerEnable=true",
       R"({"tempFlowDem":21.6,"relDemLimit":50,"tempFlowDemValid":true,)"
       R"("relDemLimitValid":false,"chillerEnable":true})"},
      {"215.101", "01 F4 32 00 85",
       "tempChiller=10°C prelChiller=50% tempChillerValid=true "
       "prelChillerValid=false status=true fault=false offPerm=false "
       "reqNextStage=false reqNextChiller=false reducedAvailability=true",
       R"({"tempChiller":10,"prelChiller":50,"tempChillerValid":true,)"
       R"("prelChillerValid":false,"status":true,"fault":false,)"
       R"("offPerm":false,"reqNextStage":false,"reqNextChiller":false,)"
       R"("reducedAvailability":true})"},
      {"216.100", "00 C8 64 02 03",
       "pnom=200kW bstageLimit=100% burnerType=2 stage oil=true gas=true "
       "solidState=false",
       R"({"pnom":200,"bstageLimit":100,"burnerType":"2 stage","oil":true,)"
       R"("gas":true,"solidState":false})"},
      {"220.100", "00 1E 04 38", "delayTime=30min temp=21.6°C",
       R"({"delayTime":30,"temp":21.6})"},
      {"223.100", "9C 03 02",
       "energyDem=-100% contrModeAct=cool "
       "hvacEmergMode=emergency depressure",
       R"({"energyDem":-100,"contrModeAct":"cool",)"
       R"("hvacEmergMode":"emergency depressure"})"},
      {"224.100", "03 E8 04 B0 03 00",
       "tempSetpCooling=20°C tempSetpHeating=24°C contrModeAct=cool "
       "hvacEmergMode=normal",
       R"({"tempSetpCooling":20,"tempSetpHeating":24,"contrModeAct":"cool",)"
       R"("hvacEmergMode":"normal"})"},
      // Groups of setpoints, 16-bit and float.
      {"212.101", "04 38 04 4C 03 E8",
       "tempSetpComf=21.6°C tempSetpStdby=22°C tempSetpEco=20°C",
       R"({"tempSetpComf":21.6,"tempSetpStdby":22,"tempSetpEco":20})"},
      {"213.101", "0F A0 0B B8 0A 28 01 F4",
       "tempSetpLegioProtect=80°C tempSetpNormal=60°C tempSetpReduced=52°C "
       "tempSetpOffFrostProtect=10°C",
       R"({"tempSetpLegioProtect":80,"tempSetpNormal":60,)"
       R"("tempSetpReduced":52,"tempSetpOffFrostProtect":10})"},
      {"213.102", "00 32 FF CE 00 00 00 19",
       "tempSetpShiftComf=1K tempSetpShiftStdby=-1K tempSetpShiftEco=0K "
       "tempSetpShiftBProt=0.5K",
       R"({"tempSetpShiftComf":1,"tempSetpShiftStdby":-1,)"
       R"("tempSetpShiftEco":0,"tempSetpShiftBProt":0.5})"},
      {"222.100", "0C 1A 0C 1A 7F FF",
       "tempSetpComf=21°C tempSetpStdby=21°C tempSetpEco=invalid",
       R"({"tempSetpComf":21.0,"tempSetpStdby":21.0,"tempSetpEco":null})"},
      {"222.101", "00 64 80 64 00 00",
       "tempSetpShiftComf=1K tempSetpShiftStdby=-19.48K tempSetpShiftEco=0K",
       R"({"tempSetpShiftComf":1.0,"tempSetpShiftStdby":-19.48,)"
       R"("tempSetpShiftEco":0.0})"},
      {"275.100", "0C 1A 0C 1A 07 18 07 D0",
       "tempSetpComf=21°C tempSetpStdby=21°C tempSetpEco=18.16°C "
       "tempSetpBProt=20°C",
       R"({"tempSetpComf":21.0,"tempSetpStdby":21.0,"tempSetpEco":18.16,)"
       R"("tempSetpBProt":20.0})"},
      // The examples of the KNX datapoint-type document for 225.001 (25 %/s
      // over the whole range; 6.25 %/s to 75 %, then 12.5 %/s) and 225.002
      // (15 ms a step; 62 ms a step to 75 %, then 31 ms).
      {"225.001", "00 28 FF", "timePeriod=4000ms percent=100%",
       R"({"timePeriod":4000,"percent":100})"},
      {"225.001", "00 78 C0", "timePeriod=12000ms percent=75.3%",
       R"({"timePeriod":12000,"percent":75.3})"},
      {"225.001", "00 14 FF", "timePeriod=2000ms percent=100%",
       R"({"timePeriod":2000,"percent":100})"},
      {"225.002", "00 0F FF", "timePeriod=15ms percent=100%",
       R"({"timePeriod":15,"percent":100})"},
      {"225.002", "00 3E C0", "timePeriod=62ms percent=75.3%",
       R"({"timePeriod":62,"percent":75.3})"},
      {"225.002", "00 1F FF", "timePeriod=31ms percent=100%",
       R"({"timePeriod":31,"percent":100})"},
      {"225.003", "00 3C 02", "delayTime=60min tariff=2",
       R"({"delayTime":60,"tariff":2})"},
      // The document's examples of codes: de-DE, en-GB, de, en, DE, GB.
      {"231.001", "64 65 44 45", "language=de region=DE",
       R"({"language":"de","region":"DE"})"},
      {"231.001", "65 6E 47 42", "language=en region=GB",
       R"({"language":"en","region":"GB"})"},
      {"234.001", "64 65", "de", R"("de")"},
      {"234.001", "65 6E", "en", R"("en")"},
      {"234.002", "44 45", "DE", R"("DE")"},
      {"234.002", "47 42", "GB", R"("GB")"},
      // The document's example of 236.001, 0001xxxxb (d = 0, p = 1) and
      // 1010xxxxb (d = 1, p = 2), mode levels added.
      {"236.001", "15", "deactivate=false priorityLevel=1 modeLevel=5",
       R"({"deactivate":false,"priorityLevel":1,"modeLevel":5})"},
      {"236.001", "A0", "deactivate=true priorityLevel=2 modeLevel=0",
       R"({"deactivate":true,"priorityLevel":2,"modeLevel":0})"},
      {"219.001", "05 01 0A 01 03 06",
       "logNumber=5 alarmPriority=medium applicationArea=HVAC general FBs "
       "errorClass=1 ackSup=true timeStampSup=true alarmTextSup=false "
       "errorCodeSup=false inAlarm=false alarmUnAck=true locked=true",
       R"({"logNumber":5,"alarmPriority":"medium",)"
       R"("applicationArea":"HVAC general FBs","errorClass":1,)"
       R"("ackSup":true,"timeStampSup":true,"alarmTextSup":false,)"
       R"("errorCodeSup":false,"inAlarm":false,"alarmUnAck":true,)"
       R"("locked":true})"},
      {"230.1000", "1C 34 12 34 56 78 01 0E",
       "manufactId=7220 identNumber=305419896 version=1 medium=bus/system",
       R"({"manufactId":7220,"identNumber":305419896,"version":1,)"
       R"("medium":"bus/system"})"},
      {"238.001", "85", "storageDisabled=true inactive=false scene=5",
       R"({"storageDisabled":true,"inactive":false,"scene":5})"},
      {"238.001", "45", "storageDisabled=false inactive=true scene=5",
       R"({"storageDisabled":false,"inactive":true,"scene":5})"},
      {"239.001", "80 01", "setvalue=50.2% channelActive=true",
       R"({"setvalue":50.2,"channelActive":true})"},
      {"240.800", "FF 80 01",
       "heightPosition=100% slatsPosition=50.2% validHeightPos=true "
       "validSlatsPos=false",
       R"({"heightPosition":100,"slatsPosition":50.2,"validHeightPos":true,)"
       R"("validSlatsPos":false})"},
      {"241.800", "FF 80 40 09",
       "heightPosition=100% slatsPosition=50.2% upperEndPos=true "
       "lowerEndPos=false lowerPredefPos=false targetReached=true "
       "targetHPosRestrict=false targetSPosRestrict=false "
       "weatherAlarm=false forced=false locked=false localOverride=false "
       "failure=false validHeightPos=true validSlatsPos=false",
       R"({"heightPosition":100,"slatsPosition":50.2,"upperEndPos":true,)"
       R"("lowerEndPos":false,"lowerPredefPos":false,"targetReached":true,)"
       R"("targetHPosRestrict":false,"targetSPosRestrict":false,)"
       R"("weatherAlarm":false,"forced":false,"locked":false,)"
       R"("localOverride":false,"failure":false,"validHeightPos":true,)"
       R"("validSlatsPos":false})"},
  };
  // One reader for every payload, as decode and log read them.
  PayloadReader reader;
  for (const auto& c : kCases) {
    // The trace carries the payload beside the id because many ids have several rows.
    SCOPED_TRACE(std::string(c.dpt) + " " + c.payload);
    const DatapointType& type = Type(c.dpt);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    // Text and JSON are both made from this one value before the reader goes on to the next
    // payload.
    const Value value = reader.Decode(type, payload.data(), payload.size());
    std::string text, json;
    AppendValueText(type, value, &text);
    AppendValueJson(type, value, &json);
    EXPECT_EQ(c.text, text);
    // Without an expected JSON the row still checks the text and the way back.
    if (c.json != nullptr) {
      EXPECT_EQ(c.json, json);
    }
    // Encodes from the expected text and not from the decoded one, so a fault in the printed text
    // is not carried over into this check.
    EXPECT_EQ(Hex(payload), Hex(EncodePayload(type, c.text)));
  }
}

// Payloads that decode, but that encode writes in its own form: a float
// with a larger exponent than it needs, a language code in upper case, a
// reserved bit set.
TEST(WorkedExamplesTest, EncodeWritesTheDecodedValueItsOwnWay) {
  // In the 275.100 row 0B 8C has exponent 1 and mantissa 908, so 908 * 2 * 0.01 = 18.16. Encode
  // takes the smallest exponent that holds the value, here 0 with mantissa 1816, and writes 07 18.
  // In the same way 08 01 is 1 * 2 * 0.01 = 0.02 and comes back as 00 02.
  static const struct {
    const char* dpt;
    const char* payload;
    const char* text;
    // Differs from the payload in each row. Language codes come back in lower case and region
    // codes in upper case, and for 200.100 the bits of FF beside the lowest one are dropped, which
    // leaves 01.
    const char* encoded;
  } kCases[] = {
      {"275.100", "0C 1A 0C 1A 0B 8C 87 D0",
       "tempSetpComf=21°C tempSetpStdby=21°C tempSetpEco=18.16°C "
       "tempSetpBProt=-0.48°C",
       "0C 1A 0C 1A 07 18 87 D0"},
      {"222.101", "08 01 00 00 00 00",
       "tempSetpShiftComf=0.02K tempSetpShiftStdby=0K tempSetpShiftEco=0K",
       "00 02 00 00 00 00"},
      {"234.001", "44 45", "de", "64 65"},
      {"231.001", "44 45 64 65", "language=de region=DE", "64 65 44 45"},
      {"200.100", "FF 00", "heatCool=heating statusCommand=none", "01 00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.payload);
    const DatapointType& type = Type(c.dpt);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    // The text has to be the same as for the tidy form of the value; only the bytes that encode
    // makes from it differ.
    EXPECT_EQ(c.text, DecodedText(type, payload));
    EXPECT_EQ(c.encoded, Hex(EncodePayload(type, c.text)));
  }
}

// The spellings encode accepts beyond those decode prints. These rows are checked one way only,
// because the text would not come back as typed: "Economy", for one, is printed as "economy".
TEST(WorkedExamplesTest, EncodeTakesNamesCodesAndUnits) {
  static const struct {
    const char* dpt;
    // Names are matched without regard to case, and a code may be given by name, by number or as
    // "reserved 9". A unit may follow with or without a space, or be left out. Fields may come in
    // any order, as BLUE, red and green do, and names of several words need no quotes even when
    // another field follows them.
    const char* value;
    // Values are rounded to the step of the type. For 7.003, 3004 ms is 300.4 steps and becomes
    // 300, or 01 2C. For 225.001, 75 % is 191.25 of 255 and becomes 191, or BF. For 222.100, -273
    // needs exponent 4, where -1706 * 16 * 0.01 = -272.96 is the nearest word, A1 56. The text of
    // 16.000 is filled up to 14 bytes with zeros, while the empty text of 28.001 is just its
    // closing 00.
    const char* payload;
  } kCases[] = {
      {"20.102", "Economy", "03"},
      {"20.102", "3", "03"},
      {"20.102", "reserved 9", "09"},
      {"9.001", "21 °C", "0C 1A"},
      {"9.001", "21°C", "0C 1A"},
      {"7.003", "3004 ms", "01 2C"},
      {"5.001", "100", "FF"},
      {"21.001", "inAlarm, fault", "0A"},
      {"232.600", "BLUE=1 red=2 green=3", "02 03 01"},
      {"251.600",
       "red=50.2 green=0% blue=0 white=100% redValid=1 "
       "greenValid=0 blueValid=0 whiteValid=1",
       "80 00 00 FF 00 09"},
      {"16.000", "A\\x1B\\\\", "41 1B 5C 00 00 00 00 00 00 00 00 00 00 00"},
      {"28.001", "", "00"},
      {"14.056", "inf", "7F 80 00 00"},
      // A name of several words, fields in any order, a command for the
      // status/command octet, or its number.
      {"201.100", "statusCommand=setOSV hvacMode=building protection", "04 03"},
      {"201.100", "hvacMode=reserved 9 statusCommand=fault,inAlarm", "09 0A"},
      {"201.100", "hvacMode=9 statusCommand=5", "09 05"},
      {"201.104", "hvacContrMode=Economic Heat/Cool Mode statusCommand=none",
       "0D 00"},
      {"205.100", "temp=-273 statusCommand=normalWrite", "CA AE 00"},
      {"229.001", "countVal=1234 valInfField=1WH statusCommand=none",
       "00 00 04 D2 03 00"},
      {"20.1005", "Scene 3", "1E"},
      {"27.001", "output1On, output1Valid", "00 01 00 01"},
      {"30.1010", "channel24", "80 00 00"},
      {"31.101", "1", "01"},
      {"234.001", "DE", "64 65"},
      {"234.002", "zz", "5A 5A"},
      {"231.001", "region=gb language=EN", "65 6E 47 42"},
      {"222.100", "tempSetpComf=21 tempSetpStdby=invalid tempSetpEco=-273",
       "0C 1A 7F FF A1 56"},
      {"213.100",
       "tempSetpComf=21.6°C tempSetpStdby=22 tempSetpEco=20.004 "
       "tempSetpBProt=5°C",
       "04 38 04 4C 03 E8 00 FA"},
      {"225.001", "percent=75 timePeriod=12000", "00 78 BF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.value);
    EXPECT_EQ(c.payload, Hex(EncodePayload(Type(c.dpt), c.value)));
  }
}

// 19.001 with parts its flags mark unused: the text leaves out a part whose
// bits are zero, keeps the flag words, and writes the other unused parts as
// stored, unchecked; encode gives the very same bytes back.
TEST(WorkedExamplesTest, DateTimeWithUnusedParts) {
  // In the seventh byte of these payloads 10 is NY, 08 is ND, 04 is NDoW and 02 is NT, and they
  // add up: 1A is NY, ND and NT together. The flag words have to stay in the text even when the
  // part is left out, because encode takes the flags from them.
  static const struct {
    // The first byte counts years from 1900, so 7B = 123 is 2023 and 71 = 113 is 2013. The fourth
    // byte shares its bits between the day of the week in the upper three and the hour in the
    // lower five: F2 is day 7, Sunday, and hour 18.
    const char* payload;
    // A part is left out only when its flag is set and its bits are zero. With ND alone, month and
    // day 00 00 disappear, but 0F 1F is kept as 15-31. With NT a single second is enough to keep
    // the whole time, as in 00:00:01. If month or day is set, both are printed, as in 00-05.
    const char* text;
  } kCases[] = {
      // Months and days of zero, as devices send them with ND.
      {"7B 00 00 00 00 00 08 00", "2023T00:00:00 ND"},
      {"71 00 00 12 2D 00 08 00", "2013T18:45:00 ND"},
      // Year bits zero (1900) with NY; a year that is not zero is kept.
      {"00 0C 18 12 2D 00 10 00", "12-24T18:45:00 NY"},
      {"71 0C 18 12 2D 00 10 00", "2013-12-24T18:45:00 NY"},
      // Without its year, 29 February may be meant; 2013 and 1900 are no
      // leap years.
      {"00 02 1D 12 2D 00 10 00", "02-29T18:45:00 NY"},
      {"71 02 1D 12 2D 00 10 00", "2013-02-29T18:45:00 NY"},
      // Time bits zero with NT, or anything within their bits.
      {"71 0C 18 00 00 00 02 00", "2013-12-24 NT"},
      {"7B 01 01 1F 3F 3F 02 00", "2023-01-01T31:63:63 NT"},
      {"71 0C 18 00 00 01 02 00", "2013-12-24T00:00:01 NT"},
      // Month and day within their bits with ND, a year alone with NY and
      // ND, nothing but a time.
      {"71 0F 1F 12 2D 00 08 00", "2013-15-31T18:45:00 ND"},
      {"00 00 05 12 2D 00 18 00", "00-05T18:45:00 NY ND"},
      {"7B 00 00 00 00 00 1A 00", "2023 NY ND NT"},
      {"00 00 00 12 2D 00 18 00", "18:45:00 NY ND"},
      // Nothing left but the day and the flags.
      {"00 00 00 00 00 00 1A 00", "NY ND NT"},
      {"00 00 00 40 00 00 9E 80", "Tuesday F NY ND NDoW NT CLQ"},
      // NDoW: the day's bits as stored.
      {"71 0C 18 F2 2D 00 04 00", "2013-12-24T18:45:00 Sunday NDoW"},
      {"71 0C 18 12 2D 00 04 00", "2013-12-24T18:45:00 NDoW"},
      // The other parts are still checked as ever: 24:00:00 is the end of
      // a day.
      {"00 0C 18 18 00 00 10 00", "12-24T24:00:00 NY"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.payload);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    EXPECT_EQ(c.text, DecodedText(type, payload));
    // The unchecked parts have to survive as well, so 15-31 or 31:63:63 is written back as it
    // stands while its flag is there.
    EXPECT_EQ(c.payload, Hex(EncodePayload(type, c.text)));
  }
}

// What encode takes for a 19.001 part its flags mark unused, beside what
// decode prints: the full form, a part left out, fields within their bits.
TEST(WorkedExamplesTest, DateTimeEncodeTakesUnusedParts) {
  // Two spellings may give the same bytes: the year 1900 with NY is stored as 00, just like a year
  // left out, and a date with a bare T and NT has the same zero time as 00:00:00 written out.
  static const struct {
    // The separator may be a blank in place of the T, the flags may be in lower case, and fields
    // may have a single digit, as in 2-29T0:0:0. With ND even 2013-02-30 is taken, since the date
    // is then not held against the calendar.
    const char* value;
    // Monday is day 1 in the upper three bits of the fourth byte, so 20 with hour 0.
    const char* payload;
  } kCases[] = {
      {"1900-12-24T18:45:00 NY", "00 0C 18 12 2D 00 10 00"},
      {"2013-00-00T18:45:00 ND", "71 00 00 12 2D 00 08 00"},
      {"2013-12-24T00:00:00 NT", "71 0C 18 00 00 00 02 00"},
      {"2013-12-24 31:63:63 NT", "71 0C 18 1F 3F 3F 02 00"},
      {"T18:45:00 ny nd", "00 00 00 12 2D 00 18 00"},
      {"2013-12-24T NT", "71 0C 18 00 00 00 02 00"},
      {"2-29T0:0:0 NY", "00 02 1D 00 00 00 10 00"},
      {"2013-02-30T00:00:00 ND", "71 02 1E 00 00 00 08 00"},
      {"Monday NY ND NT", "00 00 00 20 00 00 1A 00"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.payload, Hex(EncodePayload(type, c.value)));
  }
}

// A part may be left out only with the flag that marks it unused, and the flag has to be the
// matching one: NY does not excuse a missing month and day, and ND does not excuse a missing year.
// Without NT the time is needed too.
TEST(WorkedExamplesTest, DateTimeEncodeRefusals) {
  static const struct {
    // 2013-02-29T24:00:01 NY gets past the date, because with NY the day only has to exist in some
    // year, and then fails on the time, as hour 24 goes only with 00:00. The same date without NY
    // is refused for the date itself.
    const char* value;
    // The limits for an unused part are those of its bits: 31 for the five bits of the hour, 63
    // for the six of the minutes, 15 for the four of the month. The year ends at 2155 because one
    // byte counts from 1900. Even with NY a year outside that span is refused, for it could not be
    // stored.
    const char* message;
  } kCases[] = {
      {"12-24T18:45:00",
       "no year in '12-24T18:45:00' (a date without its year needs the flag "
       "NY)"},
      {"12-24T18:45:00 ND",
       "no year in '12-24T18:45:00 ND' (a date without its year needs the "
       "flag NY)"},
      {"2013T18:45:00 NY",
       "no month and day in '2013T18:45:00 NY' (a date without them needs "
       "the flag ND)"},
      {"18:45:00 NY",
       "no month and day in '18:45:00 NY' (a date without them needs the "
       "flag ND)"},
      {"18:45:00", "no date in '18:45:00' (expected YYYY-MM-DDTHH:MM:SS)"},
      {"Monday NT", "no date in 'Monday NT' (expected YYYY-MM-DDTHH:MM:SS)"},
      {"2013-12-24 NY",
       "no time in '2013-12-24 NY' (expected YYYY-MM-DDTHH:MM:SS)"},
      // Unused fields still have to fit their bits.
      {"2013-12-24T32:00:00 NT", "hour 32 is out of range (0 to 31)"},
      {"2013-12-24T00:64:00 NT", "minutes 64 is out of range (0 to 63)"},
      {"2013-16-01T00:00:00 ND", "month 16 is out of range (0 to 15)"},
      {"2013-01-32T00:00:00 ND", "day 32 is out of range (0 to 31)"},
      {"1899-12-24T18:45:00 NY",
       "year 1899 is out of range for 19.001 (1900 to 2155)"},
      {"1899 ND NT", "year 1899 is out of range for 19.001 (1900 to 2155)"},
      // The parts in use are checked as ever.
      {"02-30T00:00:00 NY", "impossible date '02-30'"},
      {"2013-02-29T00:00:00", "impossible date '2013-02-29'"},
      {"2013-02-29T24:00:01 NY", "impossible time '24:00:01'"},
      {"13-01T00:00:00 NY", "impossible date '13-01'"},
      {"2013-12T00:00:00 NY", "'2013-12' is not a date YYYY-MM-DD"},
      {"2013-12-24 XYZ NT", "'XYZ' is not a time HH:MM:SS"},
  };
  const DatapointType& type = Type("19.001");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // Checks the wording as well as the exception's type, since a bad value could be refused for
    // the wrong reason and still throw a DataError.
    EXPECT_THROW_MSG(EncodePayload(type, c.value), DataError, c.message);
  }
}

// The 9.x subtypes whose KNX range starts at -670760: encode refuses what
// lies below, -670760 itself encodes as F8 01 and that word decodes as
// -670760; F8 00 is refused. The types that take the whole float keep it.
TEST(WorkedExamplesTest, Float16LowerBoundOfKnxRange) {
  // The types whose messages name the range -670760 to 670433.28. The lower bound is no exact word
  // of the format: at exponent 15 the words are 327.68 apart, and the nearest one, F8 01, is -2047
  // * 327.68 = -670760.96. It lies just below the bound and needs a rule of its own in both
  // directions.
  static const char* const kBounded[] = {"9.002", "9.003", "9.009", "9.010",
                                         "9.011", "9.020", "9.021", "9.022",
                                         "9.023", "9.024", "9.025"};
  for (const char* id : kBounded) {
    SCOPED_TRACE(id);
    const DatapointType& type = Type(id);
    EXPECT_EQ("F8 01", Hex(EncodePayload(type, "-670760")));
    // The next word up, -2046 * 327.68 = -670433.28, is exact, so the special treatment must not
    // reach beyond F8 01.
    EXPECT_EQ("F8 02", Hex(EncodePayload(type, "-670433.28")));
    const std::vector<unsigned char> bound = Bytes("F8 01");
    const std::string text = DecodedText(type, bound);
    // The units differ from type to type, so only the number before the first blank is compared.
    EXPECT_EQ("-670760.00", text.substr(0, text.find(' ')));
    // The full text with its unit has to lead back to the same word; if the exact -670760.96 were
    // printed, encode would refuse its own output.
    EXPECT_EQ("F8 01", Hex(EncodePayload(type, text)));
    // The first lies just under the bound, the second is what F8 01 works out to exactly, and the
    // third is the lowest value of the float. The second is refused although the word for it
    // exists, because the limit applies to the number as given and not to the word it would round
    // to.
    for (const char* below : {"-670760.01", "-670760.96", "-671088.64"}) {
      // The message repeats the number as it was typed. It starts from a std::string because two
      // plain C strings cannot be joined with +.
      EXPECT_THROW_MSG(EncodePayload(type, below), DataError,
                       std::string("'") + below + "' is out of range for " +
                           id + " (-670760 to 670433.28)");
    }
    // Decoding has to refuse the word below the bound as well, here with the value worked out from
    // the bytes: -2048 * 327.68 = -671088.64.
    const std::vector<unsigned char> lowest = Bytes("F8 00");
    EXPECT_THROW_MSG(DecodeValue(type, lowest.data(), lowest.size()), DataError,
                     std::string("value -671088.64 is out of range for ") + id +
                         " (-670760 to 670433.28)");
  }
  // Here the whole float is in range, so F8 00 is a normal value, and F8 01 must show its exact
  // -670760.96 and not the rounded bound of the other types.
  for (const char* id : {"9", "9.026"}) {
    SCOPED_TRACE(id);
    const DatapointType& type = Type(id);
    EXPECT_EQ("F8 00", Hex(EncodePayload(type, "-671088.64")));
    const std::vector<unsigned char> word = Bytes("F8 01");
    // The number is ten characters long; cutting there leaves out whatever unit the type adds.
    EXPECT_EQ("-670760.96", DecodedText(type, word).substr(0, 10));
  }
}

// Decode applies the limits of the type and does not hand on what happens to be in the bytes, so
// that a printed value can be encoded again. The rows go through lengths, reserved bits and codes,
// ranges, the calendar, and text that is badly formed or not ended.
TEST(WorkedExamplesTest, DecodeRefusesWhatEncodeWouldRefuse) {
  static const struct {
    const char* dpt;
    // The flag byte of the 19.001 rows decides which part is checked. 1C leaves out NT, so hour 31
    // is refused although the zero date passes. 16 leaves out ND, so month 0 is refused. With 10,
    // NY alone, 30 February fails because no year has it, whereas 29 February without NY fails for
    // 2013 only.
    const char* payload;
    // Single values are named by type and fields by name, and both give the number after scaling.
    // For 203.102, FF FF is 65535 * 0.05 = 3276.75, and for 213.100, C0 00 is -16384 * 0.02 =
    // -327.68. The lower limit 0.39 for the percent of 225.002 is one step of 255.
    const char* message;
  } kCases[] = {
      {"11.001", "01 0D 0A", "month 13 is out of range (1 to 12)"},
      {"11.001", "1E 02 0A", "day 30 does not exist in 2010-02"},
      {"10.001", "19 00 00", "hour 25 is out of range (0 to 23)"},
      {"19.001", "71 0C 18 12 3C 00 00 00",
       "minutes 60 is out of range (0 to 59)"},
      // A flag spares only its own part of 19.001.
      {"19.001", "71 00 00 1F 3F 3F 1C 00",
       "hour 31 is out of range (0 to 23)"},
      {"19.001", "00 00 00 00 00 00 16 00",
       "month 0 is out of range (1 to 12)"},
      {"19.001", "00 02 1E 00 00 00 10 00",
       "day 30 does not exist in month 2 of any year"},
      {"19.001", "71 02 1D 00 00 00 00 00", "day 29 does not exist in 2013-02"},
      {"19.001", "71 0C 18 18 00 01 18 00",
       "hour 24 is out of range (0 to 23)"},
      {"5.006", "FF", "value 255 is out of range for 5.006 (0 to 254)"},
      {"9.001", "F8 00",
       "value -671088.64 is out of range for 9.001 (-273 to 670433.28)"},
      {"17.001", "40", "value 64 is out of range for 17.001 (0 to 63)"},
      {"6.020", "03", "field mode of 6.020: code 3 is reserved"},
      {"15.000", "A0 00 00 00", "field code of 15.000: a digit is not decimal"},
      {"235.001", "00 00 00 00 FF 00",
       "field tariff of 235.001: 255 is out of range (0 to 254)"},
      {"21.001", "80", "bit 7 is set but reserved in 21.001"},
      {"1.001", "03", "payload has bits set above the 1 bit of 1.001"},
      {"3.007", "10", "payload has bits set above the 4 bits of 3.007"},
      {"28.001", "48 FF 00", "invalid UTF-8 at byte 2 (0xFF)"},
      {"28.001", "48 49",
       "the payload of 28.001 does not end with the byte 0x00"},
      {"28.001", "48 00 49 00", "2 bytes after the terminating 0x00 of 28.001"},
      {"16.000", "E4 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "byte 0xE4 is not ASCII"},
      {"9.001", "0C", "payload of 1 byte; 9.001 takes 2 bytes"},
      {"20.102", "01 02", "payload of 2 bytes; 20.102 takes 1 byte"},
      {"201.100", "01 20",
       "field statusCommand of 201.100: bits 5 to 7 are reserved, but the "
       "octet is 32"},
      {"229.001", "00 00 00 00 20 00",
       "field valInfField of 229.001: code 32 is reserved"},
      {"225.001", "00 00 FF",
       "field timePeriod of 225.001: 0 is out of range (100 to 6553500)"},
      {"225.002", "00 0F 00",
       "field percent of 225.002: 0 is out of range (0.39 to 100)"},
      {"225.003", "00 00 FF",
       "field tariff of 225.003: 255 is out of range (0 to 254)"},
      {"207.100", "65 00",
       "field prelBurner of 207.100: 101 is out of range (0 to 100)"},
      {"203.102", "FF FF 00",
       "field sunIntensity of 203.102: 3276.75 is out of range (0 to 1400)"},
      {"213.100", "C0 00 00 00 00 00 00 00",
       "field tempSetpComf of 213.100: -327.68 is out of range (-273 to "
       "655.34)"},
      {"222.100", "F8 00 00 00 00 00",
       "field tempSetpComf of 222.100: -671088.64 is out of range (-273 to "
       "670433.28)"},
      {"231.001", "64 65 31 32",
       "field region of 231.001: bytes 31 32 are not two ASCII letters"},
      {"234.001", "64 20",
       "field language of 234.001: bytes 64 20 are not two ASCII letters"},
      {"21.1201", "08", "bit 3 is set but reserved in 21.1201"},
      {"22.1000", "00 01", "bit 0 is set but reserved in 22.1000"},
      {"30.1010", "00 00 00 00", "payload of 4 bytes; 30.1010 takes 3 bytes"},
      {"31.101", "08", "payload has bits set above the 3 bits of 31.101"},
  };
  // One reader goes through all the rows, so each decode after the first follows one that threw,
  // and what a failure leaves behind in the reader must not change the next message.
  PayloadReader reader;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.dpt) + " " + c.payload);
    const std::vector<unsigned char> payload = Bytes(c.payload);
    // The free function and the reader are two ways to the same result, and both have to refuse a
    // payload with the same words.
    EXPECT_THROW_MSG(DecodeValue(Type(c.dpt), payload.data(), payload.size()),
                     DataError, c.message);
    EXPECT_THROW_MSG(reader.Decode(Type(c.dpt), payload.data(), payload.size()),
                     DataError, c.message);
  }
}

// The size in bits is that of the value and not of its bytes: 1.001 fills a whole byte as a
// payload but counts 1 bit, and the bits above it are those the refusal "payload has bits set
// above the 1 bit of 1.001" speaks of. For types of whole bytes the two agree.
TEST(WorkedExamplesTest, PayloadBits) {
  EXPECT_EQ(1u, PayloadBits(Type("1.001")));
  EXPECT_EQ(2u, PayloadBits(Type("2.001")));
  EXPECT_EQ(4u, PayloadBits(Type("3.007")));
  EXPECT_EQ(2u, PayloadBits(Type("23.001")));
  EXPECT_EQ(16u, PayloadBits(Type("9.001")));
  // Six bytes in all: four colour values, one byte that is zero in the worked examples and one of
  // valid flags, 6 * 8 = 48.
  EXPECT_EQ(48u, PayloadBits(Type("251.600")));
  // Zero means that the length is not fixed: the text of 28.001 runs to its closing 00, so a
  // caller must not take the result for an empty payload.
  EXPECT_EQ(0u, PayloadBits(Type("28.001")));
  // Three bits, not a multiple of anything larger, which is why 08 is refused for 31.101 while 03
  // is a valid code.
  EXPECT_EQ(3u, PayloadBits(Type("31.101")));
  EXPECT_EQ(24u, PayloadBits(Type("30.1010")));
  // Four setpoints of 16 bits each, the widest type checked here.
  EXPECT_EQ(64u, PayloadBits(Type("275.100")));
}

}  // namespace
}  // namespace morvane_value
