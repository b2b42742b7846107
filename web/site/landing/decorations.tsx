"use client";

import { useEffect, useRef } from "react";
import { advanceTrail, drawTrail, type TrailPoint } from "./cursor-trail";

/** A stretched hand-drawn stroke under a word. */
export function SketchUnderline({ className }: { className?: string }) {
  return (
    <svg aria-hidden="true" viewBox="0 0 200 12" preserveAspectRatio="none" className={className ?? "absolute -bottom-2 left-0 h-3 w-full text-[var(--primary)]"}>
      <path d="M2 8 C 40 2, 80 3, 120 6 S 180 10, 198 4" fill="none" stroke="currentColor" strokeWidth="3" strokeLinecap="round" />
    </svg>
  );
}

export type DoodleVariant = "hero" | "features" | "bento" | "cta";

/** Shapes and places per variant; all are faint strokes, lines and dots in a band's corners. */
const DOODLES: Record<DoodleVariant, { d: string; className: string; opacity: number }[]> = {
  hero: [
    { d: "M10 40 Q 40 5 80 30 T 150 20", className: "left-4 top-24 w-40", opacity: 0.06 },
    { d: "M5 10 L 60 60 M 60 10 L 5 60", className: "right-10 top-40 w-16", opacity: 0.04 },
    { d: "M20 50 C 30 10, 90 10, 100 50", className: "bottom-10 right-1/4 w-28", opacity: 0.05 },
  ],
  features: [
    { d: "M10 20 Q 50 60 100 20", className: "left-6 top-8 w-32", opacity: 0.05 },
    { d: "M10 10 h 80", className: "bottom-10 right-8 w-24", opacity: 0.04 },
  ],
  bento: [
    { d: "M10 30 C 40 0, 70 60, 110 30", className: "right-6 top-10 w-36", opacity: 0.05 },
    { d: "M5 5 L 50 50", className: "bottom-8 left-10 w-12", opacity: 0.03 },
  ],
  cta: [
    { d: "M10 30 Q 60 0 110 30 T 210 30", className: "left-1/4 top-6 w-48", opacity: 0.04 },
    { d: "M10 10 C 20 40, 60 40, 70 10", className: "bottom-6 right-10 w-20", opacity: 0.02 },
  ],
};

/** Faint hand-drawn strokes, lines and dots in the corners of a band. */
export function SectionDoodles({ variant }: { variant: DoodleVariant }) {
  return (
    <div aria-hidden="true" className="pointer-events-none absolute inset-0 -z-0 overflow-hidden text-[var(--text-primary)]">
      {DOODLES[variant].map((doodle, index) => (
        <svg key={index} viewBox="0 0 220 70" className={`absolute ${doodle.className}`} style={{ opacity: doodle.opacity }}>
          <path d={doodle.d} fill="none" stroke="currentColor" strokeWidth="2.5" strokeLinecap="round" />
          <circle cx="200" cy="60" r="3" fill="currentColor" />
        </svg>
      ))}
    </div>
  );
}

function readStrokeColour(): string {
  const value = getComputedStyle(document.documentElement).getPropertyValue("--primary-rgb").trim();
  return value || "24,128,56";
}

/** A fading trail behind the mouse pointer, drawn on a canvas over the whole window; hidden below 768 px. */
export function CursorTrail() {
  const canvasRef = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext("2d");
    if (!canvas || !context) return;
    let colour = readStrokeColour();
    // A theme change swaps the root element's class; the stroke follows it.
    const themeObserver = new MutationObserver(() => {
      colour = readStrokeColour();
    });
    themeObserver.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });

    const resize = () => {
      const ratio = window.devicePixelRatio || 1;
      canvas.width = window.innerWidth * ratio;
      canvas.height = window.innerHeight * ratio;
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
    };
    resize();
    window.addEventListener("resize", resize);

    let points: TrailPoint[] = [];
    const pointer = { x: 0, y: 0, time: -Infinity };
    const onMove = (event: MouseEvent) => {
      pointer.x = event.clientX;
      pointer.y = event.clientY;
      pointer.time = performance.now();
    };
    window.addEventListener("mousemove", onMove);

    let frame = 0;
    const tick = () => {
      points = advanceTrail(points, pointer, performance.now());
      context.clearRect(0, 0, window.innerWidth, window.innerHeight);
      drawTrail(context, points, colour);
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);

    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("resize", resize);
      themeObserver.disconnect();
    };
  }, []);

  return <canvas ref={canvasRef} aria-hidden="true" className="pointer-events-none fixed inset-0 z-50 hidden h-full w-full md:block" />;
}
