# Kelda: `make run` to play, `make test` to check everything.
# `make install PREFIX=...` installs the game (default /usr/local; DESTDIR is
# honoured), `make package` builds a .deb in $(BUILD)/, `make screenshot`
# retakes docs/screenshot.png with the end-to-end test at twice the size.
# `make fuzz`, `make soak` and `make bench` prove the rest at length: fuzzing
# for FUZZ_SECONDS per target, an hour of virtual play and a minute under
# memcheck, and the benchmarks' table.
#
# Both install the Debian packages they need first (through sudo when not
# root), configure with CMake and build. `make test` then runs every test in
# a normal build and again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzzing campaign from the committed
# seeds in a clang build.

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
FUZZ_SECONDS ?= 60
# Seconds per fuzz target in `make test`.
CI_FUZZ_SECONDS ?= 30
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# What building and playing need.
RUN_PACKAGES  = cmake g++ make pkg-config libsdl2-dev zlib1g-dev
# What the tests need besides: GoogleTest, the asset makers' libraries and
# font (their outputs are checked against the committed files), a virtual X
# server with input and screenshot tools and a window manager (full screen is
# the window manager's to grant) for the end-to-end tests, and the packaging
# tools and validators (lintian among them) for the package test.
TEST_PACKAGES = libgtest-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev fonts-liberation2 \
                librsvg2-dev libcairo2-dev xvfb xauth xfonts-base xdotool x11-utils imagemagick openbox \
                clang libclang-rt-dev valgrind \
                $(PACKAGE_PACKAGES) desktop-file-utils appstream lintian
# What `make package` needs: dpkg-shlibdeps, and `file`, with which CPack
# finds the programs to hand to it.
PACKAGE_PACKAGES = dpkg-dev file
# The larger picture sets: stb_image decodes them in the program (a header,
# no run-time dependency); the asset makers write them with libpng.
RUN_PACKAGES  += libstb-dev
TEST_PACKAGES += libpng-dev

PREFIX ?= /usr/local

# The benchmarks besides.
BENCH_PACKAGES = libbenchmark-dev libxdamage-dev libxtst-dev python3

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
WERROR = $(if $(CI),-DKELDA_WERROR=ON,)

FUZZ_CMAKE = -DCMAKE_CXX_COMPILER=clang++ -DKELDA_FUZZ=ON -DKELDA_SANITIZE=ON -DKELDA_TESTS=OFF \
             -DKELDA_ASSET_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

.PHONY: run test build fuzz soak bench install package screenshot setup-run setup-test setup-bench setup-package clean

run: setup-run build
	./$(BUILD)/kelda

test: setup-test
	cmake -S . -B $(BUILD) $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD_SAN) -DKELDA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)
	@if command -v clang++ >/dev/null; then \
	  cmake -S . -B $(BUILD_FUZZ) $(FUZZ_CMAKE) -DKELDA_FUZZ_SECONDS=$(CI_FUZZ_SECONDS) && \
	  cmake --build $(BUILD_FUZZ) -j $(JOBS) --target play_fuzzer wave_fuzzer && \
	  ctest --test-dir $(BUILD_FUZZ) --output-on-failure -j 2; \
	else echo "No clang++ here: no fuzzing campaign"; fi

# Every fuzz target for FUZZ_SECONDS from the committed seeds; what it finds
# new stays in $(BUILD_FUZZ)/fuzz/work, crashes beside it.
fuzz: setup-test
	cmake -S . -B $(BUILD_FUZZ) $(FUZZ_CMAKE) -DKELDA_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target play_fuzzer wave_fuzzer
	ctest --test-dir $(BUILD_FUZZ) --output-on-failure -j 2 --timeout $$(( $(FUZZ_SECONDS) + 600 ))
	@grep -hE "^Test:|stat::number_of_executed_units|stat::new_units_added|events checked" \
	  $(BUILD_FUZZ)/Testing/Temporary/LastTest.log

# An hour of virtual play with steady memory, and a minute of the real game
# under memcheck.
soak: setup-test build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./$(BUILD)/tests/soak/kelda-soak --minutes 60
	bash tests/soak/valgrind.sh ./$(BUILD)/kelda $(BUILD)/tests/soak/memcheck-minute 60

# Micro-benchmarks, instruction counts, start-up, latency and idle cost, as
# one table; Release build of its own.
bench: setup-bench
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DKELDA_BENCH=ON -DKELDA_TESTS=OFF \
	  -DKELDA_ASSET_TOOLS=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	bash bench/run.sh $(BUILD_BENCH)

build:
	cmake -S . -B $(BUILD) $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

install: setup-run build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

package: setup-package build
	cmake --build $(BUILD) --target package

screenshot: setup-test build
	ctest --test-dir $(BUILD) -R '^e2e_scaling$$' --output-on-failure
	mkdir -p docs
	cp $(BUILD)/tests/e2e/scaling/screenshot.png docs/screenshot.png

# Installs only what is missing, so a ready machine starts at once.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

setup-run:
	$(call install_missing,$(RUN_PACKAGES))

setup-test:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES))

setup-package:
	$(call install_missing,$(RUN_PACKAGES) $(PACKAGE_PACKAGES))

setup-bench:
	$(call install_missing,$(RUN_PACKAGES) $(TEST_PACKAGES) $(BENCH_PACKAGES))

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH)
