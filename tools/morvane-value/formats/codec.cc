// Copyright (c) libmorvaneapi developers.

#include "formats/codec.h"

#include "morvane/group_value.h"

namespace morvane_value {

using Morvane::BinaryData;
using Morvane::GroupValue;

Value DecodeValue(Format format, const BinaryData& payload) {
  // A one-byte payload gives an undefined size, which the getters of the
  // short formats accept; longer ones give the format's own size.
  const GroupValue group(payload);
  Value v;
  switch (format) {
    case Format::kBoolean:
      v.bit = group.GetAsBoolean();
      break;
    case Format::kControlled: {
      const unsigned char field = group.GetAsUnsigned2();
      v.control = (field & 0x02) != 0;
      v.bit = (field & 0x01) != 0;
      break;
    }
    case Format::kStep: {
      const unsigned char field = group.GetAsUnsigned4();
      v.bit = (field & 0x08) != 0;
      v.integer = field & 0x07;
      break;
    }
    case Format::kCharAscii:
    case Format::kCharLatin1: {
      // The zero byte is no character, as it ends a string.
      const char c = group.GetAsChar();
      if (c != '\0') v.text.assign(1, c);
      break;
    }
    case Format::kScaled8:
    case Format::kUnsigned8:
      v.integer = group.GetAsUnsigned8();
      break;
    case Format::kSigned8:
      v.integer = group.GetAsSigned8();
      break;
    case Format::kUnsigned16:
      v.integer = group.GetAsUnsigned16();
      break;
    case Format::kSigned16:
      v.integer = group.GetAsSigned16();
      break;
    case Format::kFloat16:
      v.hundredths = group.GetAsFloat16Int();
      break;
    case Format::kTimeOfDay:
      group.GetAsTimeOfDay(&v.hour, &v.minutes, &v.seconds, &v.dayOfWeek);
      break;
    case Format::kDate:
      group.GetAsDate(&v.day, &v.month, &v.year);
      break;
    case Format::kUnsigned32:
      v.integer = static_cast<long long>(group.GetAsUnsigned32());
      break;
    case Format::kSigned32:
      v.integer = group.GetAsSigned32();
      break;
    case Format::kFloat32:
      v.real = group.GetAsFloat32();
      break;
    case Format::kStringAscii:
    case Format::kStringLatin1:
      v.text = group.GetAsString14();
      break;
    case Format::kDateTime:
      group.GetAsDateTime(&v.day, &v.month, &v.year, &v.hour, &v.minutes,
                          &v.seconds, &v.dayOfWeek, &v.flags[kFault],
                          &v.flags[kWorkingDay], &v.flags[kNoWorkingDay],
                          &v.flags[kNoYear], &v.flags[kNoDate],
                          &v.flags[kNoDayOfWeek], &v.flags[kNoTime],
                          &v.flags[kSummerTime], &v.flags[kClockQuality]);
      break;
  }
  return v;
}

BinaryData EncodeValue(Format format, const Value& v) {
  GroupValue group;
  switch (format) {
    case Format::kBoolean:
      group.SetAsBoolean(v.bit);
      break;
    case Format::kControlled:
      group.SetAsUnsigned2(
          static_cast<unsigned char>((v.control ? 0x02 : 0) | (v.bit ? 1 : 0)));
      break;
    case Format::kStep:
      group.SetAsUnsigned4(
          static_cast<unsigned char>((v.bit ? 0x08 : 0) | (v.integer & 0x07)));
      break;
    case Format::kCharAscii:
    case Format::kCharLatin1:
      group.SetAsChar(v.text.empty() ? '\0' : v.text[0]);
      break;
    case Format::kScaled8:
    case Format::kUnsigned8:
      group.SetAsUnsigned8(static_cast<unsigned char>(v.integer));
      break;
    case Format::kSigned8:
      group.SetAsSigned8(static_cast<signed char>(v.integer));
      break;
    case Format::kUnsigned16:
      group.SetAsUnsigned16(static_cast<unsigned short>(v.integer));
      break;
    case Format::kSigned16:
      group.SetAsSigned16(static_cast<short>(v.integer));
      break;
    case Format::kFloat16:
      group.SetAsFloat16(v.number);
      break;
    case Format::kTimeOfDay:
      group.SetAsTimeOfDay(v.hour, v.minutes, v.seconds, v.dayOfWeek);
      break;
    case Format::kDate:
      group.SetAsDate(v.day, v.month, v.year);
      break;
    case Format::kUnsigned32:
      group.SetAsUnsigned32(static_cast<unsigned long>(v.integer));
      break;
    case Format::kSigned32:
      group.SetAsSigned32(static_cast<long>(v.integer));
      break;
    case Format::kFloat32:
      group.SetAsFloat32(v.real);
      break;
    case Format::kStringAscii:
    case Format::kStringLatin1:
      group.SetAsString14(v.text);
      break;
    case Format::kDateTime:
      group.SetAsDateTime(
          v.day, v.month, v.year, v.hour, v.minutes, v.seconds, v.dayOfWeek,
          v.flags[kFault], v.flags[kWorkingDay], v.flags[kNoWorkingDay],
          v.flags[kNoYear], v.flags[kNoDate], v.flags[kNoDayOfWeek],
          v.flags[kNoTime], v.flags[kSummerTime], v.flags[kClockQuality]);
      break;
  }
  return group.GetRawData();
}

}  // namespace morvane_value
