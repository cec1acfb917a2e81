# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release
# The whole suite again, with address and undefined-behaviour sanitizers
# and assertions on, at the optimisation CMakeLists.txt sets for them; no
# benchmarks there.
ASAN_DIR := build-asan
# It reads the release build's table of winnable positions instead of
# making its own.
ASAN_FLAGS := -G Ninja -DSOLITAIRE_SANITIZE=ON \
	-DSOLITAIRE_REUSE_WINNABLE_TABLE=$(CURDIR)/$(BUILD_DIR)/share/solitaire-vorlix/winnable-positions.tbl
PROGRAMS := solitaire solitaire-solve

.PHONY: deps configure configure-sanitized programs build build-sanitized test run bench package clean

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS); fi

# Only the window and the command-line solver: running needs no test.
programs: configure
	@cmake --build $(BUILD_DIR) --target $(PROGRAMS)

build: configure
	@cmake --build $(BUILD_DIR)

configure-sanitized: deps
	@if [ ! -f $(ASAN_DIR)/build.ninja ]; then cmake -S . -B $(ASAN_DIR) $(ASAN_FLAGS); fi

build-sanitized: configure-sanitized
	@cmake --build $(ASAN_DIR)

# Every test is independent and writes only into its own temporary folder,
# and fails under its own name when it runs past its time limit.
test: build build-sanitized
	@cd $(BUILD_DIR) && ctest -j$$(nproc) --output-on-failure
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
