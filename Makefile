# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release
PROGRAMS := solitaire solitaire-solve

.PHONY: deps configure programs build test run bench package clean

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS); fi

# Only the window and the command-line solver: running needs no test.
programs: configure
	@cmake --build $(BUILD_DIR) --target $(PROGRAMS)

build: configure
	@cmake --build $(BUILD_DIR)

# Every test is independent and writes only into its own temporary folder.
test: build
	@cd $(BUILD_DIR) && ctest -j$$(nproc) --output-on-failure

run: programs
	@$(BUILD_DIR)/app/solitaire

# A Debian package in build/: the two programs, the menu entry, the icon
# and the game-file type.
package: programs
	@cd $(BUILD_DIR) && cpack

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD_DIR)
