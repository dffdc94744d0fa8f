# Thin wrapper over CMake; README lists the commands.
BUILD ?= build
# Warnings as errors: `make test` turns it on (as CI builds); other targets keep what
# the build folder was configured with.
WERROR ?=
werror = $(if $(WERROR),-DISOLINE_WERROR=$(WERROR))
JOBS ?= $(shell nproc)
# Every build folder is configured from a preset of CMakePresets.json, whose folders
# are build for the preset default and build-NAME for the others:
# $(call configure_preset,NAME,FOLDER[,OPTIONS]). A folder other than the preset's
# own (BUILD=..., WINDOWS_BUILD=...) is named with -B, which overrides the preset's
# binaryDir, and OPTIONS then replace what the preset ties to its own folder.
preset_folder = $(if $(filter default,$(1)),build,build-$(1))
configure_preset = cmake --preset $(1) $(if $(filter-out $(call preset_folder,$(1)),$(2)),-B $(2) $(3)) $(werror) >/dev/null
# libjpeg for the Windows programs, built into FOLDER/jpeg: $(call windows_jpeg,FOLDER).
windows_jpeg = -DJPEG_INCLUDE_DIR=$(CURDIR)/$(1)/jpeg/include -DJPEG_LIBRARY=$(CURDIR)/$(1)/jpeg/lib/libjpeg.a

.PHONY: deps configure build display run video video-hd dist test test-asan test-tsan test-windows wine-test test-windows32 test-windows32-short windows32-checks windows windows64 bench assets clean

# What the install step installs for (scripts/install-deps run|video|test): everything
# unless the goal needs less. A target-specific value reaches the prerequisites too.
DEPS ?= test
deps:
	@scripts/install-deps $(DEPS)

configure: deps
	@$(call configure_preset,default,$(BUILD))

build: configure
	@cmake --build $(BUILD) -j$(JOBS) -- --no-print-directory

# Options for the production, e.g. make run ARGS=--windowed (isoline --help lists them).
ARGS ?=
run: DEPS = run
run: display build
	@$(BUILD)/shell/isoline $(ARGS)

display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "isoline needs a display to open its window (DISPLAY is not set)."; \
	  echo "Run it from a desktop session, or under a virtual one (no question, no sound card needed):"; \
	  echo "  xvfb-run -a -s '-screen 0 640x480x24 -noreset' make run ARGS='--windowed --no-sound'"; \
	  echo "Or watch it as a video, rendered offscreen with no display: make video (writes out/isoline.mp4)"; \
	  exit 1; \
	fi

# The whole production at 60 frames/s, 640x480, with its music, rendered offscreen.
video: DEPS = video
video: build
	@mkdir -p out
	@nice $(BUILD)/tools/capture/isoline-capture --out out/isoline.mp4
	@echo "out/isoline.mp4"

# For upload: 1920x1080 at 60 frames/s, the 4:3 picture drawn at twice its size
# (2880x2160) and filtered down, between black bars; H.264 high profile, AAC 192 kb/s.
video-hd: DEPS = video
video-hd: build
	@mkdir -p out
	@nice $(BUILD)/tools/capture/isoline-capture --out out/isoline-hd.mp4 --size 1920x1080 --fps 60 --supersample 2
	@echo "out/isoline-hd.mp4"

# Every test on the plain build, then the checked builds (each in a folder of its own),
# then the Windows programs under Wine.
test: WERROR = ON
test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory WERROR=$(WERROR) test-asan test-tsan test-windows
	@$(MAKE) --no-print-directory WERROR=$(WERROR) test-windows32-short
	@$(MAKE) --no-print-directory WERROR=$(WERROR) dist

# Unit and integration tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@$(call configure_preset,asan,$(BUILD)-asan)
	@cmake --build $(BUILD)-asan -j$(JOBS) -- --no-print-directory
	@cd $(BUILD)-asan && ctest --output-on-failure -j$(JOBS) -LE e2e

# The audio thread and the player's tests under ThreadSanitizer.
test-tsan: deps
	@$(call configure_preset,tsan,$(BUILD)-tsan)
	@cmake --build $(BUILD)-tsan -j$(JOBS) --target test_music -- --no-print-directory
	@cd $(BUILD)-tsan && ctest --output-on-failure -j$(JOBS) -L '^music$$' -R '^(Output|BlockFiller|AudioThread|Music)\.'

# The 32-bit Windows programs, cross-built with mingw-w64: out/windows/isoline.exe,
# xm2wav.exe and isoline-inspect.exe, self-contained (static run-times, libjpeg
# built from Debian's source package).
WINDOWS_BUILD ?= build-windows
windows_programs = shell/isoline tools/xm2wav/xm2wav tools/inspect/isoline-inspect
windows: deps
	@scripts/build-windows-jpeg i686 $(CURDIR)/$(WINDOWS_BUILD)/jpeg
	@$(call configure_preset,windows,$(WINDOWS_BUILD),$(call windows_jpeg,$(WINDOWS_BUILD)))
	@cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target isoline xm2wav isoline-inspect -- --no-print-directory
	@mkdir -p out/windows
	@for p in $(windows_programs); do \
	  name=$$(basename $$p).exe; \
	  i686-w64-mingw32-strip -o out/windows/$$name.partial $(WINDOWS_BUILD)/$$p.exe && \
	  mv out/windows/$$name.partial out/windows/$$name || exit 1; \
	done
	@ls -l out/windows/*.exe | awk '{print $$9 ": " $$5 " bytes"}'

# The same programs for 64-bit Windows, for machines that cannot run 32-bit code
# (test-windows picks the build it can run).
windows64: deps
	@scripts/build-windows-jpeg x86_64 $(CURDIR)/$(WINDOWS_BUILD)64/jpeg
	@$(call configure_preset,windows64,$(WINDOWS_BUILD)64,$(call windows_jpeg,$(WINDOWS_BUILD)64))
	@cmake --build $(WINDOWS_BUILD)64 -j$(JOBS) --target isoline xm2wav isoline-inspect -- --no-print-directory

# The Windows programs under Wine, against the Linux build. 32-bit Wine needs a
# machine that runs 32-bit code; where it cannot (some virtual machines), the
# 64-bit build of the same sources runs under 64-bit Wine instead. The choice is
# made in a second make, once the install step has put Wine in place.
test-windows: build windows
	@$(MAKE) --no-print-directory WERROR=$(WERROR) wine-test

# (32-bit programs run through an emulator's binfmt entry do not count: Wine is far
# too slow and unreliable there.)
wine32_runs = $(shell [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && /usr/lib/wine/wine --version >/dev/null 2>&1 && echo yes)
wine_loader = $(if $(wine32_runs),/usr/lib/wine/wine,/usr/lib/wine/wine64)
wine_build = $(if $(wine32_runs),$(WINDOWS_BUILD),$(WINDOWS_BUILD)64)
wine-test: $(if $(wine32_runs),,windows64)
	@echo "test-windows: $(wine_build) under $(wine_loader)"
	@xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" /usr/bin/python3 tests/windows/wine_test.py \
	  --wine $(wine_loader) --prefix $(CURDIR)/$(wine_build)/wine-prefix --windows $(wine_build) --linux $(BUILD) \
	  --close $(BUILD)/tests/e2e/e2e_close_window \
	  assets/music.xm /usr/share/games/powermanga/sounds/*.zik tests/music/fuzz_regressions/*.xm

# The 32-bit programs themselves under 32-bit Wine, in an emulated x86-64 machine whose
# kernel executes 32-bit code (scripts/windows32-guest: qemu without KVM, Debian's amd64
# kernel, this machine's root read-only), with the checks of test-windows. Every wait
# there is WINDOWS32_PATIENCE times as long as here; the whole run, boot included, is
# stopped after WINDOWS32_LIMIT seconds. The guest's Wine prefix lives in its memory,
# made anew each run. isoline.exe's first picture comes back as out/windows32/isoline.png.
# The whole takes about half an hour here; make test runs the short subset (xm2wav.exe on
# one module, isoline.exe from its start to Escape), which takes about eight minutes.
WINDOWS32_PATIENCE ?= 5
WINDOWS32_LIMIT ?= 3600
wine_modules = assets/music.xm /usr/share/games/powermanga/sounds/*.zik tests/music/fuzz_regressions/*.xm
test-windows32: build windows
	@$(MAKE) --no-print-directory windows32-checks

test-windows32-short: build windows
	@$(MAKE) --no-print-directory windows32-checks WINDOWS32_CHECKS=--short

# The same without building first (WINDOWS32_CHECKS=--short for the subset); it also
# checks that the i686 entries the system calls realign their stack
# (tests/windows/system_entries.py, on the object files).
windows32-checks:
	@/usr/bin/python3 tests/windows/system_entries.py $(WINDOWS_BUILD)/platform/CMakeFiles
	@mkdir -p out/windows32
	@scripts/windows32-guest --folder $(WINDOWS_BUILD)/guest --share $(CURDIR)/out/windows32 --timeout $(WINDOWS32_LIMIT) -- \
	  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" /usr/bin/python3 tests/windows/wine_test.py \
	  --wine /usr/lib/wine/wine --prefix /tmp/wine32-prefix --windows $(WINDOWS_BUILD) --linux $(BUILD) \
	  --close $(BUILD)/tests/e2e/e2e_close_window --patience $(WINDOWS32_PATIENCE) $(WINDOWS32_CHECKS) \
	  --screenshot $(CURDIR)/out/windows32/isoline.png $(wine_modules)

# The release: dist/isoline-VERSION-linux-x86_64.tar.gz (isoline, xm2wav, README.md,
# isoline.xm, isoline.nfo) and dist/isoline-VERSION-win32.zip (the 32-bit isoline.exe
# and xm2wav.exe, isoline.xm, isoline.nfo with Windows line ends), then a check that
# lists them, unpacks and runs the Linux programs and looks at what they link.
dist: build windows
	@/usr/bin/python3 scripts/make-dist --linux $(BUILD) --windows out/windows --out dist
	@/usr/bin/python3 tests/dist/check_dist.py dist $$($(BUILD)/shell/isoline --version | cut -d' ' -f2)

bench: build
	@bench/run $(BUILD)

# Remakes the committed assets from their generators.
assets: deps
	@/usr/bin/python3 tools/assets/pictures/make_pictures.py
	@/usr/bin/python3 tools/assets/font/make_font.py
	@/usr/bin/python3 tools/assets/music/make_music.py
	@/usr/bin/python3 tools/assets/pages/make_pages.py

clean:
	@rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(WINDOWS_BUILD) $(WINDOWS_BUILD)64

# The page in a browser (in progress: its sound so far): out/web holds index.html,
# its scripts and the player's WebAssembly, for any static file server.
WEB_BUILD ?= build-web
.PHONY: web
web: DEPS = web
web: deps
	@$(call configure_preset,web,$(WEB_BUILD))
	@cmake --build $(WEB_BUILD) -j$(JOBS) -- --no-print-directory
	@rm -rf out/web.partial && mkdir -p out && cp -r $(WEB_BUILD)/page out/web.partial
	@rm -rf out/web && mv out/web.partial out/web
	@ls -l out/web/isoline-music.wasm | awk '{print $$9 ": " $$5 " bytes"}'
