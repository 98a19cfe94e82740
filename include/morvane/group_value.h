// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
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
// Exceptions: each typed accessor throws GroupValueException("Size
// mismatch") as the size rule says, leaving the value as it was; a setter
// throws std::bad_alloc when the growth of the bytes cannot be had, and then
// keeps the size it adopted and the bytes it wrote before. Each member below
// says what else it throws; a member that names nothing else does not
// throw. Nothing throws std::out_of_range: every accessor writes near
// position 0.
//
// Receiving many telegrams: a group address carries one datapoint type, so
// its payloads have one length. Keep one BinaryData and one GroupValue per
// group address, write each telegram's bytes into the BinaryData with its
// integer setters (they fit, so nothing grows) and call SetRawData with it:
// the copy reuses the GroupValue's storage, and neither step allocates.
// Building a new BinaryData and GroupValue per telegram allocates twice.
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

  // A copy of data; converts implicitly. The size is 0 for 0 or 1 byte,
  // else 8 bits per byte; 0xFFFFFFFF, which no accessor has, for 2^29 bytes
  // or more, whose bits do not fit 32 bits. Throws std::bad_alloc.
  GroupValue(const BinaryData& data);

  // A copy of data with the given defined size, taken unchecked. Throws
  // std::bad_alloc.
  GroupValue(const BinaryData& data, unsigned int definedSize);

  // Copy bytes and size. Throw std::bad_alloc; a failed assignment leaves
  // this value as it was.
  GroupValue(const GroupValue&) = default;
  GroupValue& operator=(const GroupValue&) = default;

  virtual ~GroupValue();

  // The defined size in bits; 0 when undefined.
  unsigned int GetDefinedSize() const;

  // The payload bytes themselves (not a copy), valid while this value lives.
  const BinaryData& GetRawData() const;

  // Replaces the bytes with a copy of data and derives the size from their
  // count as the one-argument constructor does. Throws std::bad_alloc,
  // leaving bytes and size as they were.
  void SetRawData(const BinaryData& data);

  // Boolean, DPT 1 (own size 1): bit 0 of byte 0; writes 0x01 or 0x00.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setter also std::bad_alloc.
  bool GetAsBoolean() const;
  void SetAsBoolean(bool value);

  // Unsigned fields of 2 to 6 bits in the low bits of byte 0 (own sizes 2 to
  // 6). DPT 2 and DPT 3 are read and written as their raw 2 and 4 bits. The
  // setter replaces the whole byte with the masked value.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setters also std::bad_alloc.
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
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setters also std::bad_alloc.
  char GetAsChar() const;
  void SetAsChar(char value);
  unsigned char GetAsUnsigned8() const;
  void SetAsUnsigned8(unsigned char value);
  signed char GetAsSigned8() const;
  void SetAsSigned8(signed char value);

  // 16-bit values in bytes 0 and 1, high byte first (own size 16): unsigned
  // (DPT 7) and signed (DPT 8).
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setters also std::bad_alloc.
  unsigned short GetAsUnsigned16() const;
  void SetAsUnsigned16(unsigned short value);
  short GetAsSigned16() const;
  void SetAsSigned16(short value);

  // 24-bit unsigned value in bytes 0 to 2 (own size 24); the setter stores
  // the low 24 bits.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setter also std::bad_alloc.
  unsigned long GetAsUnsigned24() const;
  void SetAsUnsigned24(unsigned long value);

  // 32-bit values in bytes 0 to 3 (own size 32): unsigned (DPT 12), signed
  // (DPT 13) and the IEEE 754 single's bit pattern (DPT 14). Only the low 32
  // bits of the argument are stored; GetAsSigned32 sign-extends bit 31.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setters also std::bad_alloc.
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
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setters also std::bad_alloc.
  long GetAsFloat16Int() const;
  void SetAsFloat16Int(long hundredths);
  double GetAsFloat16() const;
  void SetAsFloat16(double value);

  // Time of day, DPT 10.001 (own size 24): byte 0 day of week (bits 7..5)
  // and hour (bits 4..0), byte 1 minutes, byte 2 seconds. The setter reduces
  // hour, minutes and seconds by remainders of 24, 60 and 60 (hour 25 is
  // stored as 1) and stores the low byte of each remainder. A remainder
  // keeps the sign of its field, so a negative field is stored as the byte
  // of a negative number: a negative hour overwrites the day-of-week bits
  // (SetAsTimeOfDay(-1, 0, 0, Monday) gives FF 00 00, read back as hour 31
  // on Sunday), negative minutes or seconds read back masked (-5 seconds
  // gives FB, read as 59). Only the low 3 bits of dayOfWeek are stored.
  // REQUIRES: hour, minutes and seconds not null; a null dayOfWeek is
  // skipped.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setter also std::bad_alloc.
  void GetAsTimeOfDay(int* hour, int* minutes, int* seconds,
                      DayOfWeek* dayOfWeek) const;
  void SetAsTimeOfDay(int hour, int minutes, int seconds, DayOfWeek dayOfWeek);

  // Date, DPT 11.001 (own size 24): byte 0 day of month (5 bits), byte 1
  // month (4 bits), byte 2 a two-digit year (7 bits). The getter reads
  // 90..99 as 1990..1999 and 0..89 as 2000..2089. The setter masks day and
  // month to their bits (day 32 is stored as 0, month 13 stays 13) and
  // stores the low byte of year % 100: 2013 and 13 both give 13, read back
  // as 2013; 2095 is read back as 1995. A negative year keeps its negative
  // remainder: SetAsDate(1, 1, -1) stores FF, read back as 2027.
  // REQUIRES: no pointer null.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setter also std::bad_alloc.
  void GetAsDate(int* dayOfMonth, int* month, int* year) const;
  void SetAsDate(int dayOfMonth, int month, int year);

  // Date-time with status flags, DPT 19.001 (own size 64). The year is
  // stored as year - 1900 in one byte (1900..2155), unlike the two-digit
  // year of SetAsDate: the setter stores the low byte of year - 1900, so
  // year 13 is stored as A1 and read back as 2061, and 2156 as 1900. The
  // setter masks every other field to its bit width, with no remainder:
  // hour 33 is stored as 1, minutes -1 as 63, day 32 as 0. Only the low 3
  // bits of dayOfWeek are stored. REQUIRES: the six integer pointers not
  // null; a null dayOfWeek or flag pointer is skipped.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // the setter also std::bad_alloc.
  void GetAsDateTime(int* dayOfMonth, int* month, int* year, int* hour,
                     int* minutes, int* seconds, DayOfWeek* dayOfWeek,
                     bool* fault, bool* workingDay, bool* noWorkingDay,
                     bool* noYear, bool* noDate, bool* noDayOfWeek,
                     bool* noTime, bool* summerTime, bool* clockQuality) const;
  void SetAsDateTime(int dayOfMonth, int month, int year, int hour, int minutes,
                     int seconds, DayOfWeek dayOfWeek, bool fault,
                     bool workingDay, bool noWorkingDay, bool noYear,
                     bool noDate, bool noDayOfWeek, bool noTime,
                     bool summerTime, bool clockQuality);

  // Text of up to 14 bytes, DPT 16 (own size 112), bytes passed unchanged.
  // The setter writes all 14 bytes, zeros after the text, and drops
  // characters from the fifteenth on; the getter stops at the first zero.
  // Throw GroupValueException("Size mismatch") on another defined size;
  // both also std::bad_alloc.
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
