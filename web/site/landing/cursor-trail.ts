/**
 * The cursor trail's arithmetic, one animation frame at a time: the pointer
 * leaves a point when it has moved, points age and fade, and the trail goes
 * idle shortly after the mouse stops.
 */
export interface TrailPoint {
  x: number;
  y: number;
  age: number;
}

/** A mouse move older than this leaves no more points. */
export const IDLE_AFTER_MS = 120;
export const MAX_POINTS = 28;
export const MAX_AGE = 800;
export const AGE_PER_FRAME = 16;
/** A new point needs the pointer this far (horizontal plus vertical) from the last one. */
export const MIN_STEP = 3;

export function advanceTrail(points: readonly TrailPoint[], pointer: { x: number; y: number; time: number }, now: number): TrailPoint[] {
  let next = points.map((point) => ({ ...point, age: point.age + AGE_PER_FRAME })).filter((point) => point.age <= MAX_AGE);
  if (now - pointer.time <= IDLE_AFTER_MS) {
    const last = next[next.length - 1];
    if (!last || Math.abs(pointer.x - last.x) + Math.abs(pointer.y - last.y) > MIN_STEP) {
      next.push({ x: pointer.x, y: pointer.y, age: 0 });
      if (next.length > MAX_POINTS) next = next.slice(next.length - MAX_POINTS);
    }
  }
  return next;
}

/** Each pair of neighbours as a round-capped stroke through their midpoint, fading with the newer point's age. */
export function drawTrail(context: CanvasRenderingContext2D, points: readonly TrailPoint[], rgb: string): void {
  if (points.length < 2) return;
  context.lineCap = "round";
  context.lineJoin = "round";
  for (let i = 1; i < points.length; i++) {
    const older = points[i - 1];
    const newer = points[i];
    const life = 1 - newer.age / MAX_AGE;
    const midX = (older.x + newer.x) / 2;
    const midY = (older.y + newer.y) / 2;
    context.strokeStyle = `rgba(${rgb},${0.5 * life})`;
    context.lineWidth = 3 * life + 0.8;
    context.beginPath();
    context.moveTo(older.x, older.y);
    context.lineTo(midX, midY);
    context.lineTo(newer.x, newer.y);
    context.stroke();
  }
}
