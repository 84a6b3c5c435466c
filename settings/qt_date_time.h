#pragma once

// TDateTime moments in the date and time pickers, to whole seconds.

#include <QDate>
#include <QTime>

#include "common/date_time.h"

namespace rv {

inline QDate QDateOf(TDateTime value) {
  const CivilDate date = Decode(value).date;
  return QDate(date.year, date.month, date.day);
}

inline QTime QTimeOf(TDateTime value) {
  const CivilTime time = Decode(value).time;
  return QTime(time.hour, time.minute, time.second);
}

inline TDateTime TDateTimeOf(const QDate& date, const QTime& time) {
  return EncodeDate(date.year(), date.month(), date.day()) +
         EncodeTime(time.hour(), time.minute(), time.second(), 0);
}

}  // namespace rv
