// Copyright (c) libmorvaneapi developers.
//
// The datapoint-type catalogue. Names and units follow the KNX list of
// datapoint types; the main type alone ("9") is a row of its own that
// decodes without unit over the format's whole range.

#include "catalogue/catalogue.h"

#include <charconv>
#include <iterator>

namespace morvane_value {
namespace {

using F = Format;

// Value ranges of the integer formats.
constexpr double kU8 = 255.0;
constexpr double kS8Min = -128.0, kS8Max = 127.0;
constexpr double kU16 = 65535.0;
constexpr double kS16Min = -32768.0, kS16Max = 32767.0;
constexpr double kU32 = 4294967295.0;
constexpr double kS32Min = -2147483648.0, kS32Max = 2147483647.0;
// The two-byte float's valid words run from F8 00 to 7F FE; 7F FF is the
// invalid marker and never the encoding of a value.
constexpr double kF16Min = -671088.64, kF16Max = 670433.28;
// The KNX ranges of most 9.x subtypes span -670760 to 670760; above
// kF16Max the encoder could only write the invalid marker, so the rows
// stop there.
constexpr double kKnx9 = 670760.0;
constexpr double kF32 = 3.4028234663852886e38;

constexpr DatapointType kCatalogue[] = {
    // id, format, name, unit, min, max[, word for 0, word for 1]
    {"1", F::kBoolean, "1-bit value", "", 0, 1, "0", "1"},
    {"1.001", F::kBoolean, "switch", "", 0, 1, "off", "on"},
    {"1.002", F::kBoolean, "boolean", "", 0, 1, "false", "true"},
    {"1.003", F::kBoolean, "enable", "", 0, 1, "disable", "enable"},
    {"1.004", F::kBoolean, "ramp", "", 0, 1, "no ramp", "ramp"},
    {"1.005", F::kBoolean, "alarm", "", 0, 1, "no alarm", "alarm"},
    {"1.006", F::kBoolean, "binary value", "", 0, 1, "low", "high"},
    {"1.007", F::kBoolean, "step", "", 0, 1, "decrease", "increase"},
    {"1.008", F::kBoolean, "up/down", "", 0, 1, "up", "down"},
    {"1.009", F::kBoolean, "open/close", "", 0, 1, "open", "close"},
    {"1.010", F::kBoolean, "start", "", 0, 1, "stop", "start"},
    {"1.011", F::kBoolean, "state", "", 0, 1, "inactive", "active"},
    {"1.012", F::kBoolean, "invert", "", 0, 1, "not inverted", "inverted"},
    {"1.013", F::kBoolean, "dim send style", "", 0, 1, "start/stop",
     "cyclically"},
    {"1.014", F::kBoolean, "input source", "", 0, 1, "fixed", "calculated"},
    {"1.015", F::kBoolean, "reset", "", 0, 1, "no action", "reset"},
    {"1.016", F::kBoolean, "acknowledge", "", 0, 1, "no action", "acknowledge"},
    {"1.017", F::kBoolean, "trigger", "", 0, 1, "trigger", "trigger"},
    {"1.018", F::kBoolean, "occupancy", "", 0, 1, "not occupied", "occupied"},
    {"1.019", F::kBoolean, "window/door", "", 0, 1, "closed", "open"},
    {"1.021", F::kBoolean, "logical function", "", 0, 1, "OR", "AND"},
    {"1.022", F::kBoolean, "scene A/B", "", 0, 1, "scene A", "scene B"},
    {"1.023", F::kBoolean, "shutter/blinds mode", "", 0, 1, "only move up/down",
     "move up/down + step-stop"},
    {"1.024", F::kBoolean, "day/night", "", 0, 1, "day", "night"},

    {"2", F::kControlled, "1-bit value with control", "", 0, 1, "0", "1"},

    {"3", F::kStep, "3-bit value with control", "", 0, 7, "0", "1"},
    {"3.007", F::kStep, "dimming control", "", 0, 7, "decrease", "increase"},
    {"3.008", F::kStep, "blinds control", "", 0, 7, "up", "down"},

    {"4", F::kCharLatin1, "character", "", 0, 0},
    {"4.001", F::kCharAscii, "character (ASCII)", "", 0, 0},
    {"4.002", F::kCharLatin1, "character (ISO-8859-1)", "", 0, 0},

    {"5", F::kUnsigned8, "8-bit unsigned value", "", 0, kU8},
    {"5.001", F::kScaled8, "percentage (0..100%)", "%", 0, 100},
    {"5.003", F::kScaled8, "angle", "°", 0, 360},
    {"5.004", F::kUnsigned8, "percentage (0..255%)", "%", 0, kU8},
    {"5.005", F::kUnsigned8, "ratio (0..255)", "", 0, kU8},
    {"5.006", F::kUnsigned8, "tariff (0..254)", "", 0, 254},
    {"5.010", F::kUnsigned8, "counter pulses (0..255)", "", 0, kU8},

    {"6", F::kSigned8, "8-bit signed value", "", kS8Min, kS8Max},
    {"6.001", F::kSigned8, "percentage (-128..127%)", "%", kS8Min, kS8Max},
    {"6.010", F::kSigned8, "counter pulses (-128..127)", "", kS8Min, kS8Max},

    {"7", F::kUnsigned16, "2-byte unsigned value", "", 0, kU16},
    {"7.001", F::kUnsigned16, "pulses", "", 0, kU16},
    {"7.002", F::kUnsigned16, "time period", "ms", 0, kU16},
    {"7.005", F::kUnsigned16, "time period", "s", 0, kU16},
    {"7.006", F::kUnsigned16, "time period", "min", 0, kU16},
    {"7.007", F::kUnsigned16, "time period", "h", 0, kU16},
    {"7.010", F::kUnsigned16, "property data type", "", 0, kU16},
    {"7.011", F::kUnsigned16, "length", "mm", 0, kU16},
    {"7.012", F::kUnsigned16, "current", "mA", 0, kU16},
    {"7.013", F::kUnsigned16, "brightness", "lx", 0, kU16},

    {"8", F::kSigned16, "2-byte signed value", "", kS16Min, kS16Max},
    {"8.001", F::kSigned16, "pulses difference", "", kS16Min, kS16Max},
    {"8.002", F::kSigned16, "time lag", "ms", kS16Min, kS16Max},
    {"8.005", F::kSigned16, "time lag", "s", kS16Min, kS16Max},
    {"8.006", F::kSigned16, "time lag", "min", kS16Min, kS16Max},
    {"8.007", F::kSigned16, "time lag", "h", kS16Min, kS16Max},
    {"8.011", F::kSigned16, "rotation angle", "°", kS16Min, kS16Max},
    {"8.012", F::kSigned16, "length", "m", kS16Min, kS16Max},

    {"9", F::kFloat16, "2-byte float value", "", kF16Min, kF16Max},
    {"9.001", F::kFloat16, "temperature", "°C", -273, kF16Max},
    {"9.002", F::kFloat16, "temperature difference", "K", -kKnx9, kF16Max},
    {"9.003", F::kFloat16, "kelvin/hour", "K/h", -kKnx9, kF16Max},
    {"9.004", F::kFloat16, "lux", "lx", 0, kF16Max},
    {"9.005", F::kFloat16, "speed", "m/s", 0, kF16Max},
    {"9.006", F::kFloat16, "pressure", "Pa", 0, kF16Max},
    {"9.007", F::kFloat16, "humidity", "%", 0, kF16Max},
    {"9.008", F::kFloat16, "parts/million", "ppm", 0, kF16Max},
    {"9.009", F::kFloat16, "air flow", "m³/h", -kKnx9, kF16Max},
    {"9.010", F::kFloat16, "time", "s", -kKnx9, kF16Max},
    {"9.011", F::kFloat16, "time", "ms", -kKnx9, kF16Max},
    {"9.020", F::kFloat16, "voltage", "mV", -kKnx9, kF16Max},
    {"9.021", F::kFloat16, "current", "mA", -kKnx9, kF16Max},
    {"9.022", F::kFloat16, "power density", "W/m²", -kKnx9, kF16Max},
    {"9.023", F::kFloat16, "kelvin/percent", "K/%", -kKnx9, kF16Max},
    {"9.024", F::kFloat16, "power", "kW", -kKnx9, kF16Max},
    {"9.025", F::kFloat16, "volume flow", "l/h", -kKnx9, kF16Max},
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

    {"13", F::kSigned32, "4-byte signed value", "", kS32Min, kS32Max},
    {"13.001", F::kSigned32, "counter pulses (signed)", "", kS32Min, kS32Max},
    {"13.010", F::kSigned32, "active energy", "Wh", kS32Min, kS32Max},
    {"13.011", F::kSigned32, "apparent energy", "VAh", kS32Min, kS32Max},
    {"13.012", F::kSigned32, "reactive energy", "VARh", kS32Min, kS32Max},
    {"13.013", F::kSigned32, "active energy", "kWh", kS32Min, kS32Max},
    {"13.014", F::kSigned32, "apparent energy", "kVAh", kS32Min, kS32Max},
    {"13.015", F::kSigned32, "reactive energy", "kVARh", kS32Min, kS32Max},
    {"13.100", F::kSigned32, "long delta time", "s", kS32Min, kS32Max},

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

    {"16", F::kStringLatin1, "character string", "", 0, 0},
    {"16.000", F::kStringAscii, "character string (ASCII)", "", 0, 0},
    {"16.001", F::kStringLatin1, "character string (ISO-8859-1)", "", 0, 0},

    {"19", F::kDateTime, "date and time", "", 0, 0},
    {"19.001", F::kDateTime, "date and time", "", 0, 0},
};

// A datapoint-type id split into numbers: main type and subtype, the
// subtype -1 when the id names the main type alone.
struct IdNumbers {
  int main = -1;
  int sub = -1;
};

// False unless id is digits, optionally followed by '.' and digits.
bool SplitId(std::string_view id, IdNumbers* numbers) {
  const char* p = id.data();
  const char* end = id.data() + id.size();
  std::from_chars_result r = std::from_chars(p, end, numbers->main);
  if (r.ec != std::errc() || r.ptr == p || numbers->main < 0) return false;
  if (r.ptr == end) return true;
  if (*r.ptr != '.') return false;
  p = r.ptr + 1;
  r = std::from_chars(p, end, numbers->sub);
  return r.ec == std::errc() && r.ptr != p && r.ptr == end && numbers->sub >= 0;
}

}  // namespace

unsigned int FormatBits(Format format) {
  switch (format) {
    case F::kBoolean:
      return 1;
    case F::kControlled:
      return 2;
    case F::kStep:
      return 4;
    case F::kCharAscii:
    case F::kCharLatin1:
    case F::kScaled8:
    case F::kUnsigned8:
    case F::kSigned8:
      return 8;
    case F::kUnsigned16:
    case F::kSigned16:
    case F::kFloat16:
      return 16;
    case F::kTimeOfDay:
    case F::kDate:
      return 24;
    case F::kUnsigned32:
    case F::kSigned32:
    case F::kFloat32:
      return 32;
    case F::kStringAscii:
    case F::kStringLatin1:
      return 112;
    case F::kDateTime:
      return 64;
  }
  return 0;
}

unsigned int FormatBytes(Format format) { return (FormatBits(format) + 7) / 8; }

const DatapointType* FindDatapointType(std::string_view id) {
  IdNumbers wanted;
  if (!SplitId(id, &wanted)) return nullptr;
  for (const DatapointType& row : kCatalogue) {
    IdNumbers have;
    SplitId(row.id, &have);
    if (have.main == wanted.main && have.sub == wanted.sub) return &row;
  }
  return nullptr;
}

const DatapointType* CatalogueBegin() { return std::begin(kCatalogue); }
const DatapointType* CatalogueEnd() { return std::end(kCatalogue); }

}  // namespace morvane_value
