// The only module that imports zustand. Stores are few and small in this
// application (shared state lives in context providers); routing every store
// through here keeps it that way and keeps one place to change the library.
export { create } from "zustand";
export { createJSONStorage, persist } from "zustand/middleware";
