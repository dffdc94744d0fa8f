# The install step and README's commands over the presets of CMakePresets.json, which
# say what every build folder is, builds and tests: `cmake --workflow --preset NAME`
# does what make does for NAME here. What stays here needs more than one folder (Wine
# and the emulated guest against the Linux build, the release) or is no build at all.

# What the install step installs for (scripts/install-deps run|video|web|test): the least
# that every goal asked for needs, so that `make` and `make run` bring no Wine: run for
# build and run, video if video or video-hd is asked too, web for web alone, else test.
goals := $(filter-out help clean,$(or $(MAKECMDGOALS),build))
DEPS ?= $(if $(filter-out build run,$(goals)),$(if $(filter-out build run video video-hd,$(goals)),$(if \
  $(filter-out web,$(goals)),test,web),video),run)
JOBS ?= $(shell nproc)
# Warnings as errors, as CI builds: WERROR=ON configures from the ci- presets, which are
# the others with ISOLINE_WERROR on, in the same folders; make test sets it. Otherwise a
# folder keeps what it was configured with.
WERROR ?=
ci = $(if $(filter ON,$(WERROR)),ci-)
# Also quiets the make that cmake --build starts.
MAKEFLAGS += --no-print-directory

# The steps of a preset's workflow, with JOBS: $(call configure,NAME) (quietly: its
# report is long; JOBS also for the libjpeg a Windows folder builds then),
# $(call compile,NAME) and $(call check,NAME). A ci- build or test preset is its plain
# one with the ci- configure preset named, so only configuring differs.
configure = CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --preset $(ci)$(1) >/dev/null
compile = cmake --build --preset $(1) -j$(JOBS)
check = ctest --preset $(1) -j$(JOBS)
workflow = $(call configure,$(1)) && $(call compile,$(1)) && $(call check,$(1))

.PHONY: build help deps production display run video video-hd test test-asan test-tsan windows windows64 \
  test-windows wine-test test-windows32 test-windows32-short windows32-checks dist web bench assets clean

build: deps ## the programs, tests and benchmarks, into build/
	@$(call configure,default)
	@$(call compile,default)

help: ## this list
	@echo "make [TARGET] [JOBS=N] [WERROR=ON] [ARGS='...' for run]; without a target: build"
	@awk -F':.*## ' '/^[a-z0-9-]+:.*## / {printf "  %-21s %s\n", $$1, $$2}' $(firstword $(MAKEFILE_LIST))

deps: ## install the Debian packages the goals need (scripts/install-deps)
	@scripts/install-deps $(DEPS)

production: deps
	@$(call configure,default)
	@$(call compile,production)

display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "isoline needs a display to open its window (DISPLAY is not set)."; \
	  echo "Run it from a desktop session, or under a virtual one (no question, no sound card needed):"; \
	  echo "  xvfb-run -a -s '-screen 0 640x480x24 -noreset' make run ARGS='--windowed --no-sound'"; \
	  echo "Or watch it as a video, rendered offscreen with no display: make video (writes out/isoline.mp4)"; \
	  exit 1; \
	fi

# Options for the production, e.g. make run ARGS=--windowed (isoline --help lists them).
# Its end, a closed window (0) and Escape (27, the key's code) are the ways to quit it,
# so they are no error here; its status itself stays what README says.
ARGS ?=
run: display production ## build the production alone and run it (needs a display)
	@build/shell/isoline $(ARGS) || { status=$$?; [ $$status -eq 27 ] || exit $$status; }

# The whole production at 60 frames/s, 640x480, with its music, rendered offscreen.
video: build ## render out/isoline.mp4 offscreen (ffmpeg)
	@mkdir -p out
	@nice build/tools/capture/isoline-capture --out out/isoline.mp4 --overwrite
	@echo "out/isoline.mp4"

# For upload: 1920x1080 at 60 frames/s, the 4:3 picture drawn at twice its size
# (2880x2160) and filtered down, between black bars; H.264 high profile, AAC 192 kb/s.
video-hd: build ## render out/isoline-hd.mp4, 1920x1080 for upload
	@mkdir -p out
	@nice build/tools/capture/isoline-capture --out out/isoline-hd.mp4 --size 1920x1080 --fps 60 --supersample 2 --overwrite
	@echo "out/isoline-hd.mp4"

# What CI runs (.ci/run): every test on the plain build, then the checked builds, then
# the Windows programs under Wine and in the guest, then the release.
test: WERROR = ON
test: deps ## everything CI runs, warnings as errors
	@$(call workflow,default)
	@$(MAKE) WERROR=$(WERROR) test-asan test-tsan test-windows
	@$(MAKE) WERROR=$(WERROR) test-windows32-short
	@$(MAKE) WERROR=$(WERROR) dist

test-asan: deps ## AddressSanitizer and UBSan build, every test but e2e
	@$(call workflow,asan)

test-tsan: deps ## ThreadSanitizer build, the player and audio-thread tests
	@$(call workflow,tsan)

# The 32-bit Windows programs, cross-built with mingw-w64, stripped into out/windows:
# isoline.exe, xm2wav.exe and isoline-inspect.exe, self-contained (static run-times,
# libjpeg built from Debian's source package when build-windows is configured).
windows_programs = shell/isoline tools/xm2wav/xm2wav tools/inspect/isoline-inspect
windows: deps ## the 32-bit Windows programs, into out/windows
	@$(call configure,windows)
	@$(call compile,windows)
	@mkdir -p out/windows
	@for p in $(windows_programs); do \
	  name=$$(basename $$p).exe; \
	  i686-w64-mingw32-strip -o out/windows/$$name.partial build-windows/$$p.exe && \
	  mv out/windows/$$name.partial out/windows/$$name || exit 1; \
	done
	@ls -l out/windows/*.exe | awk '{print $$9 ": " $$5 " bytes"}'

# The same programs for 64-bit Windows, for machines that cannot run 32-bit code
# (test-windows picks the build it can run).
windows64: deps ## the same for 64-bit Windows, in build-windows64
	@$(call configure,windows64)
	@$(call compile,windows64)

# The Windows programs under Wine, against the Linux build. 32-bit Wine needs a
# machine that runs 32-bit code; where it cannot (some virtual machines), the
# 64-bit build of the same sources runs under 64-bit Wine instead. The choice is
# made in a second make, once the install step has put Wine in place.
test-windows: build windows ## the Windows programs under Wine, against build/
	@$(MAKE) WERROR=$(WERROR) wine-test

# (32-bit programs run through an emulator's binfmt entry do not count: Wine is far
# too slow and unreliable there.)
wine32_runs = $(shell [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && /usr/lib/wine/wine --version >/dev/null 2>&1 && echo yes)
wine_loader = $(if $(wine32_runs),/usr/lib/wine/wine,/usr/lib/wine/wine64)
wine_build = $(if $(wine32_runs),build-windows,build-windows64)
wine_modules = assets/music.xm /usr/share/games/powermanga/sounds/*.zik tests/music/fuzz_regressions/*.xm
wine-test: $(if $(wine32_runs),,windows64)
	@echo "test-windows: $(wine_build) under $(wine_loader)"
	@xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" /usr/bin/python3 tests/windows/wine_test.py \
	  --wine $(wine_loader) --prefix $(CURDIR)/$(wine_build)/wine-prefix --windows $(wine_build) --linux build \
	  --close build/tests/e2e/e2e_close_window $(wine_modules)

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
test-windows32: build windows ## the 32-bit programs in an emulated machine (~30 min)
	@$(MAKE) windows32-checks

test-windows32-short: build windows ## its short subset, as make test runs it (~8 min)
	@$(MAKE) windows32-checks WINDOWS32_CHECKS=--short

# The same without building first (WINDOWS32_CHECKS=--short for the subset); it also
# checks that the i686 entries the system calls realign their stack
# (tests/windows/system_entries.py, on the object files).
windows32-checks:
	@/usr/bin/python3 tests/windows/system_entries.py build-windows/platform/CMakeFiles
	@mkdir -p out/windows32
	@scripts/windows32-guest --folder build-windows/guest --share $(CURDIR)/out/windows32 --timeout $(WINDOWS32_LIMIT) -- \
	  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" /usr/bin/python3 tests/windows/wine_test.py \
	  --wine /usr/lib/wine/wine --prefix /tmp/wine32-prefix --windows build-windows --linux build \
	  --close build/tests/e2e/e2e_close_window --patience $(WINDOWS32_PATIENCE) $(WINDOWS32_CHECKS) \
	  --screenshot $(CURDIR)/out/windows32/isoline.png $(wine_modules)

# The release: dist/isoline-VERSION-linux-x86_64.tar.gz (isoline, xm2wav, README.md,
# isoline.xm, isoline.nfo) and dist/isoline-VERSION-win32.zip (the 32-bit isoline.exe
# and xm2wav.exe, isoline.xm, isoline.nfo with Windows line ends) and
# dist/isoline-VERSION-web.zip (the page of out/web and how to serve it), then a check
# that lists them, unpacks and runs the Linux programs and looks at what they link,
# and serves the unpacked page to headless chromium.
dist: build windows web ## the release archives in dist/, checked
	@/usr/bin/python3 scripts/make-dist --linux build --windows out/windows --web out/web --out dist
	@/usr/bin/python3 tests/dist/check_dist.py dist $$(build/shell/isoline --version | cut -d' ' -f2)

# The production in a browser: out/web holds index.html, page.js, the production's
# loader and WebAssembly (isoline.js, isoline.wasm), the audio worklet and its
# player (music-worklet.js, isoline-music.wasm), for any static file server.
web: deps ## the production for a browser, into out/web (emscripten)
	@$(call configure,web)
	@$(call compile,web)
	@rm -rf out/web.partial && mkdir -p out && cp -r build-web/page out/web.partial
	@rm -rf out/web && mv out/web.partial out/web
	@ls -l out/web/isoline.wasm out/web/isoline-music.wasm | awk '{print $$9 ": " $$5 " bytes"}'

bench: build ## the benchmarks of bench/
	@bench/run build

assets: deps ## remake the committed assets from their generators
	@/usr/bin/python3 tools/assets/pictures/make_pictures.py
	@/usr/bin/python3 tools/assets/font/make_font.py
	@/usr/bin/python3 tools/assets/music/make_music.py
	@/usr/bin/python3 tools/assets/pages/make_pages.py

clean: ## remove the build folders
	@rm -rf build build-asan build-tsan build-windows build-windows64 build-web
