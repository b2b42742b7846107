"use client";

import { useEffect, useState } from "react";

/** Whether the window is wider than `px` CSS pixels; follows resizes. False until mounted. */
export function useWiderThan(px: number): boolean {
  const [wider, setWider] = useState(false);
  useEffect(() => {
    const update = () => setWider(window.innerWidth > px);
    update();
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, [px]);
  return wider;
}
