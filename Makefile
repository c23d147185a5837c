# Thin wrapper over the CMake presets. `make run` and `make test` do the
# whole set-up on a fresh Debian 12 machine (see README.md).
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-asan fuzz e2e bench install clean

setup:
	bash tools/setup-debian.sh

build: setup
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/default/bin/brindlemoor

test: build
	ctest --preset default

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: setup
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)

clean:
	rm -rf build

# ---- Hardening checks and installation ------------------------------------
# Fuzz targets (clang, libFuzzer + sanitizers, ~30 s each) and the
# end-to-end run under Xvfb; both also run in CI (.ci/run).
fuzz: setup
	bash tests/fuzz/run.sh

e2e: build
	bash tests/e2e/run.sh

# Installs for the current user, no root needed. The program keeps its data
# file beside itself, so it goes to a folder of its own that the user can
# write; reinstalling replaces the program only, never the data file.
INSTALL_DIR ?= $(HOME)/.local/opt/brindlemoor
BIN_DIR ?= $(HOME)/.local/bin
APPS_DIR ?= $(HOME)/.local/share/applications
ICON_DIR ?= $(HOME)/.local/share/icons/hicolor/scalable/apps

.PHONY: uninstall

install: build
	install -d -m 0700 "$(INSTALL_DIR)"
	install -d "$(BIN_DIR)" "$(APPS_DIR)" "$(ICON_DIR)"
	install -m 0755 build/default/bin/brindlemoor "$(INSTALL_DIR)/brindlemoor"
	install -m 0644 data/brindlemoor.svg "$(ICON_DIR)/brindlemoor.svg"
	printf '%s\n' '#!/bin/sh' \
	    '# Starts Brindlemoor from its program folder, where its data file lives.' \
	    'exec "$(INSTALL_DIR)/brindlemoor" "$$@"' > "$(BIN_DIR)/brindlemoor.new"
	chmod 0755 "$(BIN_DIR)/brindlemoor.new"
	mv -f "$(BIN_DIR)/brindlemoor.new" "$(BIN_DIR)/brindlemoor"
	printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Version=1.0' \
	    'Name=Brindlemoor' 'Name[ja]=Brindlemoor パスワード管理' \
	    'GenericName=Password keeper' 'GenericName[ja]=パスワード管理' \
	    'Comment=Keeps the IDs and passwords of your web sites enciphered and copies them with one click' \
	    'Comment[ja]=Web サイトの ID とパスワードを暗号化して保存し、ボタン１つでコピーします' \
	    'Exec="$(BIN_DIR)/brindlemoor"' 'TryExec=$(BIN_DIR)/brindlemoor' \
	    'Icon=brindlemoor' 'Terminal=false' 'Categories=Utility;Security;' \
	    'Keywords=password;ID;clipboard;' 'Keywords[ja]=パスワード;ID;クリップボード;' \
	    'StartupWMClass=QTRN-MOLTKP' > "$(APPS_DIR)/brindlemoor.desktop"
	chmod 0644 "$(APPS_DIR)/brindlemoor.desktop"
	if command -v update-desktop-database >/dev/null; then update-desktop-database "$(APPS_DIR)"; fi
	@echo "Installed: $(INSTALL_DIR)/brindlemoor (data file beside it), launcher $(BIN_DIR)/brindlemoor"
	@case ":$$PATH:" in *":$(BIN_DIR):"*) ;; *) echo "Note: $(BIN_DIR) is not on your PATH";; esac

# Removes the program, launcher, menu entry and icon; the program folder is
# kept while it still holds anything (the data file, its copies).
uninstall:
	rm -f "$(INSTALL_DIR)/brindlemoor" "$(BIN_DIR)/brindlemoor" \
	    "$(APPS_DIR)/brindlemoor.desktop" "$(ICON_DIR)/brindlemoor.svg"
	rmdir "$(INSTALL_DIR)" 2>/dev/null || true
	@if [ -d "$(INSTALL_DIR)" ]; then echo "Kept $(INSTALL_DIR): it still holds files (your data file, backups)"; fi
