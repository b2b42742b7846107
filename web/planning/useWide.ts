"use client";

import { useEffect, useState } from "react";

/** Whether the window is at least `px` CSS pixels wide; follows resizes. */
export function useWide(px: number): boolean {
  const [wide, setWide] = useState(true);
  useEffect(() => {
    const update = () => setWide(window.innerWidth >= px);
    update();
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, [px]);
  return wide;
}
