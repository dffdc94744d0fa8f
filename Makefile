# Thin wrapper over CMake; README lists the commands.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build display run video test bench assets clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	@bench/run $(BUILD)

# Remakes the committed assets from their generators.
assets: deps
	@/usr/bin/python3 tools/assets/pictures/make_pictures.py
	@/usr/bin/python3 tools/assets/font/make_font.py
	@/usr/bin/python3 tools/assets/music/make_music.py
	@/usr/bin/python3 tools/assets/pages/make_pages.py

clean:
	@rm -rf $(BUILD)
