# Thin wrapper over CMake; README lists the commands.
BUILD ?= build
# Warnings as errors: `make test` turns it on (as CI builds); other targets keep what
# the build folder was configured with.
WERROR ?=
werror = $(if $(WERROR),-DISOLINE_WERROR=$(WERROR))
JOBS ?= $(shell nproc)

.PHONY: deps configure build display run video test test-asan test-tsan bench assets clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(werror) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS) -- --no-print-directory

run: display build
	@$(BUILD)/shell/isoline

display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "isoline needs a display to open its window (DISPLAY is not set)."; \
	  echo "Run it from a desktop session, or under a virtual one: xvfb-run -a -s '-screen 0 640x480x24 -noreset' make run"; \
	  echo "Or watch it as a video, rendered offscreen with no display: make video (writes out/isoline.mp4)"; \
	  exit 1; \
	fi

# The whole production at 60 frames/s, 640x480, with its music, rendered offscreen.
video: build
	@mkdir -p out
	@nice $(BUILD)/tools/capture/isoline-capture --out out/isoline.mp4
	@echo "out/isoline.mp4"

# Every test on the plain build, then the checked builds (each in a folder of its own).
test: WERROR = ON
test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory WERROR=$(WERROR) test-asan test-tsan

# Unit and integration tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DISOLINE_SANITIZE=address $(werror) >/dev/null
	@cmake --build $(BUILD)-asan -j$(JOBS) -- --no-print-directory
	@cd $(BUILD)-asan && ctest --output-on-failure -j$(JOBS) -LE e2e

# The audio thread and the player's tests under ThreadSanitizer.
test-tsan: deps
	@cmake -S . -B $(BUILD)-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DISOLINE_SANITIZE=thread $(werror) >/dev/null
	@cmake --build $(BUILD)-tsan -j$(JOBS) --target test_music -- --no-print-directory
	@cd $(BUILD)-tsan && ctest --output-on-failure -j$(JOBS) -L '^music$$' -R '^(Output|BlockFiller|AudioThread|Music)\.'

bench: build
	@bench/run $(BUILD)

# Remakes the committed assets from their generators.
assets: deps
	@/usr/bin/python3 tools/assets/pictures/make_pictures.py
	@/usr/bin/python3 tools/assets/font/make_font.py
	@/usr/bin/python3 tools/assets/music/make_music.py
	@/usr/bin/python3 tools/assets/pages/make_pages.py

clean:
	@rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan
