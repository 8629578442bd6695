// A very small test framework for programs that run inside Wine. GoogleTest
// needs std::mutex, which the win32 thread model of the cross compiler lacks.
//
//   WTEST(Group, Name) { WCHECK(cond); WCHECK_EQ(a, b); WCHECK_STR(a, b); }
//   int main() { return wtest::RunAll(); }   // or link wtest_main.cpp
//
// RunAll prints a line per test and closes with "N passed, N failed".
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

namespace wtest {

struct Case {
  const char* name;
  void (*fn)();
  Case* next;
};

inline Case*& Head() {
  static Case* head = nullptr;
  return head;
}
inline int& Failures() {
  static int failures = 0;
  return failures;
}

struct Registrar {
  Case c;
  Registrar(const char* name, void (*fn)()) : c{name, fn, nullptr} {
    Case** p = &Head();
    while (*p) p = &(*p)->next;  // keep file order
    *p = &c;
  }
};

inline void Fail(const char* file, int line, const char* what) {
  std::printf("  %s:%d: check failed: %s\n", file, line, what);
  std::fflush(stdout);
  ++Failures();
}

// Runs every test whose name contains `filter` (all when null).
inline int RunAll(const char* filter = nullptr) {
  int passed = 0, failed = 0;
  for (Case* c = Head(); c; c = c->next) {
    if (filter && !std::strstr(c->name, filter)) continue;
    int before = Failures();
    std::printf("[ RUN  ] %s\n", c->name);
    std::fflush(stdout);
    c->fn();
    bool ok = Failures() == before;
    std::printf("[ %s ] %s\n", ok ? "  OK" : "FAIL", c->name);
    ok ? ++passed : ++failed;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
  return failed == 0 && passed > 0 ? 0 : 1;
}

// WCHECK_STR takes C strings (null allowed) and std::string alike.
inline const char* CStr(const char* s) { return s; }
inline const char* CStr(const std::string& s) { return s.c_str(); }

inline void CheckStr(const char* file, int line, const char* ea, const char* eb,
                     const char* a, const char* b) {
  if (a && b && std::strcmp(a, b) == 0) return;
  char m[1024];
  std::snprintf(m, sizeof m, "%s == %s (\"%.400s\" vs \"%.400s\")", ea, eb,
                a ? a : "(null)", b ? b : "(null)");
  Fail(file, line, m);
}

}  // namespace wtest

#define WTEST(group, name)                                                  \
  static void wtest_##group##_##name();                                     \
  static wtest::Registrar wtest_reg_##group##_##name(#group "." #name,      \
                                                      wtest_##group##_##name); \
  static void wtest_##group##_##name()

#define WCHECK(cond) \
  do { if (!(cond)) wtest::Fail(__FILE__, __LINE__, #cond); } while (0)

#define WCHECK_EQ(a, b)                                                     \
  do {                                                                      \
    auto wa_ = (a); auto wb_ = (b);                                         \
    if (!(wa_ == wb_)) {                                                    \
      char m_[512];                                                         \
      std::snprintf(m_, sizeof m_, "%s == %s (%lld vs %lld)", #a, #b,       \
                    (long long)wa_, (long long)wb_);                        \
      wtest::Fail(__FILE__, __LINE__, m_);                                  \
    }                                                                       \
  } while (0)

// A function call, so that temporaries such as `Name()` live until the comparison is done.
#define WCHECK_STR(a, b) wtest::CheckStr(__FILE__, __LINE__, #a, #b, wtest::CStr(a), wtest::CStr(b))
