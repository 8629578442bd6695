# Front door: `make run`, `make test`, `make dist`.
NATIVE := build/native
WIN    := build/win32
WIN64  := build/win64
JOBS   ?= $(shell nproc)

.PHONY: all setup native win32 win64 build dist test run bench fuzz clean

all: build

setup:
	@scripts/setup.sh

native: setup
	@cmake -S . -B $(NATIVE) -G Ninja -DTRV_WIN_BUILD=$(abspath $(WIN)) \
	    -DTRV_WIN64_BUILD=$(abspath $(WIN64)) >/dev/null
	@cmake --build $(NATIVE)

# The 32-bit XP product, and the same tree as 64-bit PE files (XP x64).
win32: native
	@cmake -S . -B $(WIN) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-i686.cmake) \
	    -DTRV_HOST_TOOLS=$(abspath $(NATIVE))/tools >/dev/null
	@cmake --build $(WIN)

# After win32: the 64-bit package carries the 32-bit companion.
win64: native win32
	@cmake -S . -B $(WIN64) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-x86_64.cmake) \
	    -DTRV_HOST_TOOLS=$(abspath $(NATIVE))/tools -DTRV_COMPANION_DIR=$(abspath $(WIN))/dist/companion >/dev/null
	@cmake --build $(WIN64)

build: win32 win64

# The program folders as a user copies them to a Windows machine, the same as
# zip files, and the installers: dist/Trevalis (32-bit) and dist/Trevalis-x64.
dist: build
	@rm -rf dist/Trevalis dist/Trevalis-x64 && mkdir -p dist
	@cp -r $(WIN)/dist/Trevalis dist/Trevalis
	@cp -r $(WIN64)/dist/Trevalis dist/Trevalis-x64
	@echo "dist/Trevalis:" && ls dist/Trevalis
	@echo "dist/Trevalis-x64:" && ls dist/Trevalis-x64
	@installer/package.sh dist/Trevalis dist
	@installer/package.sh dist/Trevalis-x64 dist

# Every level; the 32-bit build's Wine levels through whichever 32-bit Wine
# runs here, native or emulated (scripts/test.sh names it on its last line).
test: build
	@scripts/test.sh $(NATIVE) $(JOBS)

# The 32-bit package where 32-bit Wine runs (natively or emulated), else the
# 64-bit one.
run: dist
	@if why="$$(scripts/wine-arch.sh can-run-32)"; then \
	  TRV_NATIVE_BUILD=$(abspath $(NATIVE)) scripts/run.sh dist/Trevalis; \
	else \
	  echo "make run: starting the 64-bit package (dist/Trevalis-x64): $$why"; \
	  TRV_ARCH=64 TRV_NATIVE_BUILD=$(abspath $(NATIVE)) scripts/run.sh dist/Trevalis-x64; \
	fi

# Runs every tests/bench/*.sh and prints one table of their figures
# (tests/bench/table.sh), for each build that runs here: the 64-bit table,
# then the 32-bit one (emulated where the kernel has no IA-32). Each table
# runs whatever became of the other; the last lines say how each ended.
bench: build
	@rc=0; summary=""; archs="$$(scripts/wine-arch.sh archs)"; \
	for bits in 64 32; do \
	  case " $$archs " in *" $$bits "*) ;; *) summary="$$summary\n$$bits-bit table: not run (no $$bits-bit Wine here)"; continue ;; esac; \
	  if [ $$bits = 32 ]; then win=$(abspath $(WIN)); else win=$(abspath $(WIN64)); fi; \
	  echo "== $$bits-bit build"; start=$$(date +%s); \
	  if TRV_ARCH=$$bits bash tests/bench/table.sh $$win $(abspath $(NATIVE)); then result=ok; else result=FAILED; rc=1; fi; \
	  summary="$$summary\n$$bits-bit table: $$result in $$(( $$(date +%s) - start )) s"; \
	done; printf "$$summary\n"; exit $$rc

# Each fuzz target for FUZZ_TIME seconds; FUZZ_TARGETS="a b" picks some.
FUZZ_TIME ?= 60
fuzz: native
	@fuzz/run.sh $(NATIVE) $(FUZZ_TIME) $(FUZZ_TARGETS)

clean:
	rm -rf build dist
