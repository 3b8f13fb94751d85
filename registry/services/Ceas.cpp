/*
 * Reads the local moment and formats it. momentulCurent samples the system clock once, takes the
 * calendar fields from localtime_r and the milliseconds from the same instant. The two text forms
 * print each field zero-padded.
 */
#include "Ceas.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zav::registry {

std::string MomentLocal::oraText() const {
  char text[16];
  // Each field is reduced modulo 100, so every part is at most two digits and the text fits the
  // buffer.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", ora % 100, minut % 100, secunda % 100);
  return text;
}

std::string MomentLocal::marcaFisier() const {
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d_%02d%02d%02d_%03d", data.year % 10000,
                data.month % 100, data.day % 100, ora % 100, minut % 100, secunda % 100,
                milisecunda % 1000);
  return text;
}

MomentLocal momentulCurent() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  MomentLocal moment;
  moment.data = db::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  moment.ora = local.tm_hour;
  moment.minut = local.tm_min;
  moment.secunda = local.tm_sec;
  // The milliseconds come from the same `now` as the seconds, so the two never disagree.
  moment.milisecunda = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return moment;
}

}  // namespace zav::registry
