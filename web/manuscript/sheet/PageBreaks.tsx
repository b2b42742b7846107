"use client";

import { useEffect, useState, type RefObject } from "react";
import { pageBreakLabels, pageCount, PX_PER_MM } from "./appearance";

/**
 * Dashed lines where printed pages would break, measured from the sheet's
 * top edge. The height of the editable area is measured whenever its size
 * changes and whenever `version` changes: it stands for the open chapter,
 * whose editor is a new element to observe. A new text alone is not a
 * reason to measure (its height change is), so typing never forces a
 * layout here.
 */
export function PageBreaks({ sheetRef, pageHeightMm, version }: { sheetRef: RefObject<HTMLElement | null>; pageHeightMm: number; version: unknown }) {
  const [height, setHeight] = useState(0);
  useEffect(() => {
    const sheet = sheetRef.current;
    if (!sheet) return;
    let observed: Element | null = null;
    const measure = () => {
      const area = sheet.querySelector(".ProseMirror");
      if (area && area !== observed) {
        if (observed) observer.unobserve(observed);
        observer.observe(area);
        observed = area;
      }
      setHeight(area ? area.scrollHeight : 0);
    };
    const observer = new ResizeObserver(measure);
    // The editor mounts after the sheet; watching the sheet finds it.
    observer.observe(sheet);
    measure();
    return () => observer.disconnect();
  }, [sheetRef, version]);

  const pagePx = PX_PER_MM * pageHeightMm;
  const labels = pageBreakLabels(pageCount(height, pageHeightMm));
  return (
    <>
      {labels.map((label, index) => (
        <div key={label} className="pointer-events-none absolute inset-x-0 border-t border-dashed border-[var(--border-ui)]" style={{ top: `${(index + 1) * pagePx}px` }} data-page-break="">
          <span className="absolute -top-2.5 right-2 bg-inherit px-1 text-[0.62rem] font-semibold uppercase tracking-wide text-[var(--text-secondary)] opacity-70">{label}</span>
        </div>
      ))}
    </>
  );
}
