# Kelda: `make run` to play, `make test` to check everything, `make check`
# while changing the code (builds, then the checks that take seconds: the
# ctest label `check`).
# `make install PREFIX=...` installs the game (default /usr/local; DESTDIR is
# honoured), `make package` builds a .deb in $(BUILD)/, `make screenshot`
# retakes docs/screenshot.png with the end-to-end test at twice the size.
# `make web` builds the web edition into $(BUILD_WEB)/ (a folder that any static
# web host serves as it is, with $(BUILD_WEB)/kelda.html, the game in one file
# that plays from disk), `make run-web` serves it on 127.0.0.1.
# `make windows` cross-builds the Windows edition into $(BUILD_WINDOWS)/:
# kelda.exe and the zip that players download.
# `make release` turns the commit into release/kelda-<version>/: the .deb, the
# Windows zip, the web zip, the single file, the source tarball and
# SHA256SUMS, each built twice to the same bytes and checked as its user would
# use it (tools/release/release.sh; docs/releasing.md).
# `make fuzz`, `make soak` and `make bench` prove the rest at length: fuzzing
# for FUZZ_SECONDS per target, an hour of virtual play and a minute under
# memcheck, and the benchmarks' table.
#
# Both install the Debian packages they need first (through sudo when not
# root), configure with CMake and build. `make test` then builds the web
# edition, runs every test in a normal build (the web edition's in three
# browser engines and the Windows edition's under Wine among them) and again,
# but for those two, in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing campaign from the committed
# seeds in a clang build; it fails at the end if the tests left anything in the
# source tree that git shows (tools/clean_tree.sh).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
# The web edition: the page's folder, and the Emscripten build that writes it.
BUILD_WEB  ?= build-web
BUILD_EMSCRIPTEN ?= build-emscripten
WEB_PORT   ?= 8000
FUZZ_SECONDS ?= 60
# Seconds per fuzz target in `make test`.
CI_FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# What building and playing need; stb_image decodes the larger picture sets
# in the program (a header, no run-time dependency).
RUN_PACKAGES  = cmake g++ make pkg-config libsdl2-dev zlib1g-dev libstb-dev
# What `make check` needs besides: GoogleTest, and the asset makers' libraries
# and font (their outputs are checked against the committed files).
CHECK_PACKAGES = libgtest-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev fonts-liberation2 \
                 librsvg2-dev libcairo2-dev libpng-dev
# What the other tests need besides: a virtual X
# server with input and screenshot tools and a window manager (full screen is
# the window manager's to grant) for the end-to-end tests (and a nested X
# server, Xephyr, for two monitors), and the packaging
# tools and validators (lintian among them) for the package test, and
# diffoscope, which says how two builds differ when a release's files are not
# the same bytes. The asset makers write the larger picture sets with libpng.
TEST_PACKAGES = $(CHECK_PACKAGES) \
                xvfb xserver-xephyr xauth xfonts-base xdotool x11-utils imagemagick openbox \
                clang libclang-rt-dev valgrind \
                $(PACKAGE_PACKAGES) desktop-file-utils appstream lintian diffoscope-minimal $(WEB_TEST_PACKAGES)
# What `make package` needs: dpkg-shlibdeps, and `file`, with which CPack
# finds the programs to hand to it.
PACKAGE_PACKAGES = dpkg-dev file

PREFIX ?= /usr/local

# The Windows edition: Debian's MinGW-w64, and SDL built from Debian's own
# source package (apt-get source needs dpkg-dev and the archive's keyring);
# its tests run it under Debian's Wine, 64-bit only, with wrestool to read
# the program's resources.
BUILD_WINDOWS ?= build-windows
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev debian-archive-keyring
WINDOWS_TEST_PACKAGES = $(WINDOWS_PACKAGES) wine wine64 icoutils
TEST_PACKAGES += $(WINDOWS_TEST_PACKAGES)

# The web edition: Debian's Emscripten (the page's tests and figures also
# need the three browser engines: Chromium and Firefox ESR, driven by
# puppeteer-core, and WebKitGTK's MiniBrowser through its WebDriver, on an
# Xvfb with xdotool for the mouse, driven by selenium-webdriver; both from
# tests/web/package-lock.json).
WEB_PACKAGES = emscripten python3
WEB_TEST_PACKAGES = $(WEB_PACKAGES) chromium firefox-esr webkit2gtk-driver xvfb xdotool

# The benchmarks besides (openssl: the slow link's certificate for 127.0.0.1).
BENCH_PACKAGES = libbenchmark-dev libxdamage-dev libxtst-dev python3 openssl $(WEB_TEST_PACKAGES)

# Debian's Emscripten runs its JavaScript optimiser with the `node` on PATH;
# a node that is not Debian's own finds the optimiser's modules only here.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
WERROR = $(if $(CI),-DKELDA_WERROR=ON,)

FUZZ_CMAKE = -DCMAKE_CXX_COMPILER=clang++ -DKELDA_FUZZ=ON -DKELDA_SANITIZE=ON -DKELDA_TESTS=OFF \
             -DKELDA_ASSET_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Configures the build folder $(1) with the CMake arguments $(2) (and
# CMAKE_ARGS), then builds it: everything, or only the targets $(3).
define configure_and_build
	cmake -S . -B $(1) $(2) $(CMAKE_ARGS)
	cmake --build $(1) -j $(JOBS) $(if $(3),--target $(3))
endef

.PHONY: windows windows-build setup-windows release
.PHONY: run test check build web run-web web-build fuzz soak bench install package screenshot setup-run setup-test \
        setup-check \
        setup-bench setup-package setup-web setup-web-tests setup-workflow-lint clean

# Builds the game alone (and configures $(BUILD) if it has never been).
run: setup-run
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target kelda
	./$(BUILD)/kelda

test: setup-test setup-web-tests setup-workflow-lint
	bash tools/clean_tree.sh before $(BUILD)/source-tree-before.txt
	$(call configure_and_build,$(BUILD),$(WERROR) -DKELDA_WEB_SITE=$(abspath $(BUILD_WEB)) \
	  -DKELDA_EMSCRIPTEN_BUILD=$(abspath $(BUILD_EMSCRIPTEN)) -DKELDA_WINDOWS_BUILD=$(abspath $(BUILD_WINDOWS)))
	$(MAKE) --no-print-directory web-build
	$(MAKE) --no-print-directory windows-build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(call configure_and_build,$(BUILD_SAN),-DKELDA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(WERROR) \
	  -DKELDA_WEB_TESTS=OFF -DKELDA_WINDOWS_TESTS=OFF)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)
	@if command -v clang++ >/dev/null; then \
	  cmake -S . -B $(BUILD_FUZZ) $(FUZZ_CMAKE) -DKELDA_FUZZ_SECONDS=$(CI_FUZZ_SECONDS) $(CMAKE_ARGS) && \
	  cmake --build $(BUILD_FUZZ) -j $(JOBS) --target play_fuzzer wave_fuzzer replay_fuzzer icon_fuzzer picture_fuzzer && \
	  ctest --test-dir $(BUILD_FUZZ) --output-on-failure -j 2; \
	else echo "No clang++ here: no fuzzing campaign"; fi
	bash tools/clean_tree.sh after $(BUILD)/source-tree-before.txt

# Every fuzz target for FUZZ_SECONDS from the committed seeds; what it finds
# new stays in $(BUILD_FUZZ)/fuzz/work, crashes beside it.
fuzz: setup-test
	$(call configure_and_build,$(BUILD_FUZZ),$(FUZZ_CMAKE) -DKELDA_FUZZ_SECONDS=$(FUZZ_SECONDS),play_fuzzer wave_fuzzer replay_fuzzer icon_fuzzer picture_fuzzer)
	ctest --test-dir $(BUILD_FUZZ) --output-on-failure -j 2 --timeout $$(( $(FUZZ_SECONDS) + 600 ))
	@grep -hE "^Test:|stat::number_of_executed_units|stat::new_units_added|events checked" \
	  $(BUILD_FUZZ)/Testing/Temporary/LastTest.log

# An hour of virtual play with steady memory, and a minute of the real game
# under memcheck.
soak: setup-test build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./$(BUILD)/tests/soak/kelda-soak --minutes 60
	bash tests/soak/valgrind.sh ./$(BUILD)/kelda $(BUILD)/tests/soak/memcheck-minute 60

# Micro-benchmarks, instruction counts, start-up, latency and idle cost, as
# one table, every row with its target, written into docs/performance.md;
# Release build of its own; and the web edition's and the Windows edition's figures.
bench: setup-bench
	$(call configure_and_build,$(BUILD_BENCH),-DCMAKE_BUILD_TYPE=Release -DKELDA_BENCH=ON -DKELDA_TESTS=OFF \
	  -DKELDA_ASSET_TOOLS=OFF)
	$(MAKE) --no-print-directory web-build
	$(MAKE) --no-print-directory windows-build
	BENCH_DOC=1 bash bench/run.sh $(BUILD_BENCH) $(abspath $(BUILD_WEB)) $(abspath $(BUILD_WINDOWS))

build:
	$(call configure_and_build,$(BUILD),$(WERROR))

# The quick round while changing the code: configures $(BUILD) with its
# tests if it has none yet (`make run` leaves them out on a machine without
# GoogleTest; the packages of `setup-check` first), builds it, and runs the
# checks that take seconds: the label `check` (unit, replay, layers, assets).
# `make test` runs the rest. A test without a group's label stops it: it
# would be run by no label.
check: setup-check
	@[ -f $(BUILD)/tests/CTestTestfile.cmake ] || cmake -S . -B $(BUILD) -DKELDA_TESTS=ON $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	@unlabelled=$$(ctest --test-dir $(BUILD) -N -LE . | sed -n 's/^ *Test *#[0-9]*: //p'); \
	if [ -n "$$unlabelled" ]; then \
	  echo "These tests have no group's label (LABELS in their CMakeLists.txt):" $$unlabelled; exit 1; fi
	ctest --test-dir $(BUILD) -L '^check$$' --no-tests=error --output-on-failure -j $(JOBS)

# The web edition in $(BUILD_WEB)/: index.html, kelda.js, kelda.wasm, the wave
# files, the icons, the manifest and service worker, and kelda.html. The embedder runs on this machine, from $(BUILD).
web: setup-run setup-web web-build

web-build:
	@command -v emcmake >/dev/null || { echo "No Emscripten (emcmake): \`make web\` installs it and builds the page"; exit 1; }
	$(call configure_and_build,$(BUILD),$(WERROR),kelda-embed)
	emcmake cmake -S . -B $(BUILD_EMSCRIPTEN) -DCMAKE_BUILD_TYPE=Release $(WERROR) \
	  -DKELDA_EMBED=$(abspath $(BUILD))/kelda-embed -DKELDA_WEB_SITE=$(abspath $(BUILD_WEB))
	cmake --build $(BUILD_EMSCRIPTEN) -j $(JOBS)

# The Windows edition in $(BUILD_WINDOWS)/: kelda.exe (with its cues beside
# it) and kelda-<version>-windows-x64.zip. SDL is built once into
# $(BUILD_WINDOWS)/sdl and kept; the embedder runs on this machine, from $(BUILD).
windows: setup-run setup-windows windows-build

windows-build:
	@command -v x86_64-w64-mingw32-g++-posix >/dev/null || \
	  { echo "No MinGW-w64 (x86_64-w64-mingw32-g++-posix): \`make windows\` installs it and builds kelda.exe"; exit 1; }
	$(call configure_and_build,$(BUILD),$(WERROR),kelda-embed)
	bash tools/windows/sdl.sh $(BUILD_WINDOWS) $(JOBS)
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH=$(abspath $(BUILD_WINDOWS))/sdl \
	  -DKELDA_TESTS=OFF -DKELDA_ASSET_TOOLS=OFF -DKELDA_EMBED=$(abspath $(BUILD))/kelda-embed $(WERROR)
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)

# A release of the commit checked out, in release/kelda-<version>/; SDL for
# Windows is built once into $(BUILD_WINDOWS)/sdl and copied into each build.
release: setup-test setup-web-tests
	bash tools/windows/sdl.sh $(BUILD_WINDOWS) $(JOBS)
	bash tools/release/release.sh --jobs $(JOBS) --sdl $(abspath $(BUILD_WINDOWS))/sdl

# Serves the page on this machine only, with Python's own web server.
run-web: web
	@echo "Kelda is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	cd $(BUILD_WEB) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

install: setup-run build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

package: setup-package build
	cmake --build $(BUILD) --target package

screenshot: setup-test build
	ctest --test-dir $(BUILD) -R '^e2e_scaling$$' --output-on-failure
	mkdir -p docs
	cp $(BUILD)/tests/e2e/scaling/screenshot.png docs/screenshot.png

# Installs only what is missing, so a ready machine starts at once (one
# question to dpkg for all of them).
define install_missing
	@installed=" $$(dpkg-query -W -f='$${Package} $${Status}\n' $(1) 2>/dev/null | \
	  awk '/ install ok installed$$/ { printf "%s ", $$1 }')"; \
	missing=$$(for p in $(1); do case "$$installed" in *" $$p "*) ;; *) echo $$p ;; esac; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

setup-run:
	$(call install_missing,$(RUN_PACKAGES))

setup-check:
	$(call install_missing,$(RUN_PACKAGES) $(CHECK_PACKAGES))

setup-test:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES))

setup-package:
	$(call install_missing,$(RUN_PACKAGES) $(PACKAGE_PACKAGES))

setup-bench: setup-web-tests
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES) $(BENCH_PACKAGES))

setup-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))

setup-web:
	$(call install_missing,$(WEB_PACKAGES))

# puppeteer-core, selenium-webdriver and Lighthouse as the lockfile pins them;
# none downloads a browser.
setup-web-tests: tests/web/node_modules/.package-lock.json

tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

# action-validator as tests/workflows' lockfile pins it: the forge's
# workflows checked against their schema.
setup-workflow-lint: tests/workflows/node_modules/.package-lock.json

tests/workflows/node_modules/.package-lock.json: tests/workflows/package.json tests/workflows/package-lock.json
	cd tests/workflows && npm ci --no-audit --no-fund --loglevel=error

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH) $(BUILD_WEB) $(BUILD_EMSCRIPTEN) $(BUILD_WINDOWS) build-release
