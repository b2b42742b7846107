import { create, createJSONStorage, persist } from "./zustand";

export interface UiState {
  /** The dashboard sidebar is collapsed. */
  isSidebarHidden: boolean;
  /** The narrow-screen navigation drawer is open. */
  mobileOpen: boolean;
  setSidebarHidden: (value: boolean) => void;
  setMobileOpen: (value: boolean) => void;
}

export const UI_STORE_KEY = "tovik-storage";

// Storage can be missing (pre-rendering) or refuse writes (private modes, a
// full quota); the flags then simply live in memory for this page.
const safeLocalStorage = {
  getItem: (name: string) => {
    try {
      return localStorage.getItem(name);
    } catch {
      return null;
    }
  },
  setItem: (name: string, value: string) => {
    try {
      localStorage.setItem(name, value);
    } catch {
      // Keep the in-memory flags.
    }
  },
  removeItem: (name: string) => {
    try {
      localStorage.removeItem(name);
    } catch {
      // Nothing to undo.
    }
  },
};

/**
 * Interface flags that several parts of the workspace frame share. Both
 * flags are persisted, so the frame looks the same after a reload.
 */
export const useUiStore = create<UiState>()(
  persist(
    (set) => ({
      isSidebarHidden: false,
      mobileOpen: false,
      setSidebarHidden: (value) => set({ isSidebarHidden: value }),
      setMobileOpen: (value) => set({ mobileOpen: value }),
    }),
    {
      name: UI_STORE_KEY,
      version: 0,
      storage: createJSONStorage(() => safeLocalStorage),
      partialize: (state) => ({ isSidebarHidden: state.isSidebarHidden, mobileOpen: state.mobileOpen }),
    },
  ),
);
