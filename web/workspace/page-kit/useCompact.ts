"use client";

import { useEffect, useState } from "react";
import { isCompactWidth } from "./labels";

/** True while the window is narrower than the workspace's wide layout; follows resizes. */
export function useCompact(): boolean {
  const [compact, setCompact] = useState(false);
  useEffect(() => {
    const update = () => setCompact(isCompactWidth(window.innerWidth));
    update();
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);
  return compact;
}
