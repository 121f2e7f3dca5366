# Kelda: `make run` to play, `make test` to check everything.
#
# Both install the Debian packages they need first (through sudo when not
# root), configure with CMake and build. `make test` then runs every test in
# a normal build and again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# What building and playing need.
RUN_PACKAGES  = cmake g++ make pkg-config libsdl2-dev
# What the tests need besides: GoogleTest, the asset makers' libraries and
# font (their outputs are checked against the committed files), a virtual X
# server with input and screenshot tools for the end-to-end tests.
TEST_PACKAGES = libgtest-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev fonts-liberation2 \
                librsvg2-dev libcairo2-dev xvfb xauth xfonts-base xdotool x11-utils imagemagick

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)
WERROR = $(if $(CI),-DKELDA_WERROR=ON,)

.PHONY: run test build setup-run setup-test clean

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

build:
	cmake -S . -B $(BUILD) $(WERROR) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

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

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
