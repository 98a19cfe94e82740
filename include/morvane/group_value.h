// Copyright (c) libmorvaneapi developers.
//
// GroupValue is the value carried by one KNX group telegram: the payload
// bytes and the value's defined size in bits (0 = undefined). Its typed
// accessors (GetAs... / SetAs...) decode and encode the KNX datapoint
// formats.
//
// Size rule. Every typed accessor has one own size in bits, given below with
// each pair. A getter reads when the defined size is 0 or its own size; a
// setter adopts its own size when the defined size is 0 and writes when it is
// equal. Otherwise the accessor throws GroupValueException("Size mismatch")
// before reading or writing anything, and the object stays as it was.
// Accessors of equal own size read each other's bytes.
//
// Getters read the bytes with the tolerant reads of BinaryData (missing bytes
// read as 0); setters write from position 0 with its growing writes and
// leave any later bytes untouched. No setter rejects a value: excess bits are
// masked off, calendar fields are reduced, the two-byte float saturates and
// text is cut at 14 characters.
//
// Thread safety: const members may be called from several threads on one
// value as long as no thread calls a non-const member on it.

#ifndef MORVANE_GROUP_VALUE_H_
#define MORVANE_GROUP_VALUE_H_

#include <string>

#include "morvane/binary_data.h"
#include "morvane/export.h"
#include "morvane/group_value_exception.h"

namespace Morvane {

class MORVANE_EXPORT GroupValue {
 public:
  // Day of week of time-of-day and date-time values, KNX numbering, stored
  // in 3 bits (a value of 8 is stored as NoDay).
  enum DayOfWeek : int {
    NoDay = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
    Sunday = 7
  };

  // No bytes, undefined size.
  GroupValue();

  // A copy of data; the size is 0 for 0 or 1 byte, else 8 bits per byte.
  GroupValue(const BinaryData& data);

  // A copy of data with the given defined size, taken unchecked.
  GroupValue(const BinaryData& data, unsigned int definedSize);

  GroupValue(const GroupValue&) = default;
  GroupValue& operator=(const GroupValue&) = default;

  virtual ~GroupValue();

  // The defined size in bits; 0 when undefined.
  unsigned int GetDefinedSize() const;

  // The payload bytes themselves (not a copy), valid while this value lives.
  const BinaryData& GetRawData() const;

  // Replaces the bytes with a copy of data and derives the size from their
  // count as the one-argument constructor does.
  void SetRawData(const BinaryData& data);

  // Boolean, DPT 1 (own size 1): bit 0 of byte 0; writes 0x01 or 0x00.
  bool GetAsBoolean() const;
  void SetAsBoolean(bool value);

  // Unsigned fields of 2 to 6 bits in the low bits of byte 0 (own sizes 2 to
  // 6). DPT 2 and DPT 3 are read and written as their raw 2 and 4 bits. The
  // setter replaces the whole byte with the masked value.
  unsigned char GetAsUnsigned2() const;
  void SetAsUnsigned2(unsigned char value);
  unsigned char GetAsUnsigned3() const;
  void SetAsUnsigned3(unsigned char value);
  unsigned char GetAsUnsigned4() const;
  void SetAsUnsigned4(unsigned char value);
  unsigned char GetAsUnsigned5() const;
  void SetAsUnsigned5(unsigned char value);
  unsigned char GetAsUnsigned6() const;
  void SetAsUnsigned6(unsigned char value);

  // 8-bit values in byte 0 (own size 8): character (DPT 4), unsigned (DPT 5),
  // two's-complement signed (DPT 6).
  char GetAsChar() const;
  void SetAsChar(char value);
  unsigned char GetAsUnsigned8() const;
  void SetAsUnsigned8(unsigned char value);
  signed char GetAsSigned8() const;
  void SetAsSigned8(signed char value);

  // 16-bit values in bytes 0 and 1, high byte first (own size 16): unsigned
  // (DPT 7) and signed (DPT 8).
  unsigned short GetAsUnsigned16() const;
  void SetAsUnsigned16(unsigned short value);
  short GetAsSigned16() const;
  void SetAsSigned16(short value);

  // 24-bit unsigned value in bytes 0 to 2 (own size 24); the setter stores
  // the low 24 bits.
  unsigned long GetAsUnsigned24() const;
  void SetAsUnsigned24(unsigned long value);

  // 32-bit values in bytes 0 to 3 (own size 32): unsigned (DPT 12), signed
  // (DPT 13) and the IEEE 754 single's bit pattern (DPT 14). Only the low 32
  // bits of the argument are stored; GetAsSigned32 sign-extends bit 31.
  unsigned long GetAsUnsigned32() const;
  void SetAsUnsigned32(unsigned long value);
  long GetAsSigned32() const;
  void SetAsSigned32(long value);
  float GetAsFloat32() const;
  void SetAsFloat32(float value);

  // KNX two-byte float, DPT 9 (own size 16): 12-bit signed mantissa M and
  // 4-bit exponent E, the value M * 2^E hundredths. The word 0x7FFF is the
  // invalid marker: 0x7FFFFFFF in hundredths, a quiet NaN as a double.
  // Values too large saturate to 0x7FFF, values too small to 0xF800.
  long GetAsFloat16Int() const;
  void SetAsFloat16Int(long hundredths);
  double GetAsFloat16() const;
  void SetAsFloat16(double value);

  // Time of day, DPT 10.001 (own size 24). The setter reduces hour, minutes
  // and seconds by remainders of 24, 60 and 60. REQUIRES: hour, minutes and
  // seconds not null; a null dayOfWeek is skipped.
  void GetAsTimeOfDay(int* hour, int* minutes, int* seconds,
                      DayOfWeek* dayOfWeek) const;
  void SetAsTimeOfDay(int hour, int minutes, int seconds,
                      DayOfWeek dayOfWeek);

  // Date, DPT 11.001 (own size 24). Years 90..99 of the century read as
  // 1990..1999, 0..89 as 2000..2089; the setter stores year % 100.
  // REQUIRES: no pointer null.
  void GetAsDate(int* dayOfMonth, int* month, int* year) const;
  void SetAsDate(int dayOfMonth, int month, int year);

  // Date-time with status flags, DPT 19.001 (own size 64). Year 1900..2155;
  // the setter masks each field to its bit width. REQUIRES: the six integer
  // pointers not null; a null dayOfWeek or flag pointer is skipped.
  void GetAsDateTime(int* dayOfMonth, int* month, int* year, int* hour,
                     int* minutes, int* seconds, DayOfWeek* dayOfWeek,
                     bool* fault, bool* workingDay, bool* noWorkingDay,
                     bool* noYear, bool* noDate, bool* noDayOfWeek,
                     bool* noTime, bool* summerTime,
                     bool* clockQuality) const;
  void SetAsDateTime(int dayOfMonth, int month, int year, int hour,
                     int minutes, int seconds, DayOfWeek dayOfWeek,
                     bool fault, bool workingDay, bool noWorkingDay,
                     bool noYear, bool noDate, bool noDayOfWeek, bool noTime,
                     bool summerTime, bool clockQuality);

  // Text of up to 14 bytes, DPT 16 (own size 112), bytes passed unchanged.
  // The setter writes all 14 bytes, zeros after the text, and drops
  // characters from the fifteenth on; the getter stops at the first zero.
  std::string GetAsString14() const;
  void SetAsString14(const std::string& text);

 private:
  // The size rule: throw GroupValueException("Size mismatch") unless the
  // defined size is 0 or ownSize; a setter then adopts ownSize.
  void CheckGetterSize(unsigned int ownSize) const;
  void AdoptSetterSize(unsigned int ownSize);

  BinaryData _rawData;
  unsigned int _definedSize;
};

}  // namespace Morvane

#endif  // MORVANE_GROUP_VALUE_H_
