# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
# lld links a test program in a third of the time of the default linker.
LINKER := -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release $(LINKER)
# Every test, with address and undefined-behaviour sanitizers and
# assertions on, at the optimisation CMakeLists.txt sets for them; no
# benchmarks there. clang compiles it: it builds the sanitized suite in
# about two thirds of gcc's time, runs it as fast, and a second compiler
# sees what the first lets through.
ASAN_DIR := build-asan
# It reads the release build's tables instead of making its own.
ASAN_FLAGS := -G Ninja -DSOLITAIRE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ $(LINKER) \
	-DSOLITAIRE_REUSE_WINNABLE_TABLE=$(CURDIR)/$(BUILD_DIR)/share/solitaire-vorlix/winnable-positions.tbl
PROGRAMS := solitaire solitaire-solve

.PHONY: deps configure configure-sanitized programs build full-size build-sanitized test run bench package clean

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS); fi

# Only the window and the command-line solver: running needs no test.
programs: configure
	@cmake --build $(BUILD_DIR) --target $(PROGRAMS)

build: configure
	@cmake --build $(BUILD_DIR)

# What `make test` needs of the release build: the tables (the sanitized
# build reads them too), the solver and the test programs whose cases
# shrink under the sanitizers, to run them at full size. The window is
# built and tested in the sanitized build; here `make run` builds it.
full-size: configure
	@cmake --build $(BUILD_DIR) --target solitaire-solve full_size_tests

configure-sanitized: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then cmake -S . -B $(ASAN_DIR) $(ASAN_FLAGS); fi

build-sanitized: configure-sanitized
	@cmake --build $(ASAN_DIR)

# Every test is independent and writes only into its own temporary folder;
# a suite that runs past its time limit fails under its own name. The
# release build runs the full-size cases, the sanitized build everything.
test: full-size build-sanitized
	@cd $(BUILD_DIR) && ctest -j$$(nproc) -L full_size --output-on-failure
	@cd $(ASAN_DIR) && ctest -j$$(nproc) --output-on-failure

run: programs
	@$(BUILD_DIR)/app/solitaire

# A Debian package in build/: the two programs, their manual pages, the
# menu entry, the icon, the game-file type and the software-centre entry.
package: programs
	@cd $(BUILD_DIR) && cpack

# The benchmarks are built here only, not by `make test`.
bench: configure
	@cmake --build $(BUILD_DIR) --target benchmarks
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
