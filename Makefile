# Front door: `make run`, `make test`, `make dist`.
NATIVE := build/native
WIN    := build/win32
JOBS   ?= $(shell nproc)

.PHONY: all setup native win32 build dist test run bench fuzz clean

all: build

setup:
	@scripts/setup.sh

native: setup
	@cmake -S . -B $(NATIVE) -G Ninja -DTRV_WIN_BUILD=$(abspath $(WIN)) >/dev/null
	@cmake --build $(NATIVE)

win32: native
	@cmake -S . -B $(WIN) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-i686.cmake) \
	    -DTRV_HOST_TOOLS=$(abspath $(NATIVE))/tools >/dev/null
	@cmake --build $(WIN)

build: win32

# The program folder as a user copies it to a Windows machine, the same as a
# zip file, and the installer.
dist: build
	@rm -rf dist/Trevalis && mkdir -p dist
	@cp -r $(WIN)/dist/Trevalis dist/Trevalis
	@echo "dist/Trevalis:" && ls dist/Trevalis
	@installer/package.sh dist/Trevalis dist

test: build
	@cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)

run: dist
	@TRV_NATIVE_BUILD=$(abspath $(NATIVE)) scripts/run.sh dist/Trevalis

# Runs every tests/bench/*.sh and prints one table of their figures (tests/bench/table.sh).
bench: build
	@bash tests/bench/table.sh $(abspath $(WIN)) $(abspath $(NATIVE))

# Each fuzz target for FUZZ_TIME seconds; FUZZ_TARGETS="a b" picks some.
FUZZ_TIME ?= 60
fuzz: native
	@fuzz/run.sh $(NATIVE) $(FUZZ_TIME) $(FUZZ_TARGETS)

clean:
	rm -rf build dist
