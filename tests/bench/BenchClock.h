// Timing helpers and the FIGURE lines shared by the benchmark programs.
//
// A figure is measured in rounds that alternate the measured side and its
// baseline (ABBA...), so that a drift of the machine during the run charges
// both sides alike. Each round gives one ratio; the line carries the median of
// the measured and baseline values over the rounds and the quartiles of the
// per-round ratios, which table.sh prints as the ratio and its spread:
//   FIGURE <key> <measured> <baseline> <unit> rounds=<n> asked=<n> ratio=<q1>,<median>,<q3> range=<q1>,<q3>
//          mean=<mean>
// (range: the quartiles of the measured value, for targets on it; mean: its mean).
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

inline double Millis() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1e3 / double(frequency.QuadPart);
}

inline double Micros() { return Millis() * 1e3; }

// The value below which a share p (0..1) of the values lie, interpolated.
inline double Quantile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  double at = p * double(v.size() - 1);
  size_t i = size_t(at);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (v[i + 1] - v[i]) * (at - double(i));
}

inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

// True for the rounds that measure the baseline first: ABBA ABBA...
inline bool BaselineFirst(int round) { return round % 2 == 0; }

inline double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// A figure from paired rounds: measured[i] and baseline[i] come from round i.
// The ratio of each round is measured / baseline; a round without a positive
// baseline gives none. `asked` is the number of rounds the program meant to
// take: the table gives a figure with fewer valid rounds no verdict.
inline void PrintFigure(const char* key, const std::vector<double>& measured, const std::vector<double>& baseline,
                        const char* unit, int asked) {
  std::vector<double> ratios;
  for (size_t i = 0; i < measured.size() && i < baseline.size(); ++i)
    if (baseline[i] > 0) ratios.push_back(measured[i] / baseline[i]);
  std::printf("FIGURE %s %.5g %.5g %s rounds=%d asked=%d ratio=%.5g,%.5g,%.5g range=%.5g,%.5g mean=%.5g\n", key,
              Median(measured), Median(baseline), unit, int(ratios.size()), asked, Quantile(ratios, 0.25),
              Median(ratios), Quantile(ratios, 0.75), Quantile(measured, 0.25), Quantile(measured, 0.75),
              Mean(measured));
}

// A figure without a baseline (judged against a limit on the measured value).
inline void PrintFigure(const char* key, const std::vector<double>& measured, const char* unit, int asked) {
  std::printf("FIGURE %s %.5g - %s rounds=%d asked=%d range=%.5g,%.5g mean=%.5g\n", key, Median(measured), unit,
              int(measured.size()), asked, Quantile(measured, 0.25), Quantile(measured, 0.75), Mean(measured));
}
