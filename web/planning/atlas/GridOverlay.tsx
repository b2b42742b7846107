import { useId } from "react";

/**
 * The grid over the map picture. Square: 1-px white lines at 6 % every
 * `size` px. Hex: a tile `size` wide and 1.732 × size high holding one
 * hexagon and half of the next, so that tiles join into a honeycomb.
 */
export function GridOverlay({ kind, size, opacity }: { kind: "square" | "hex"; size: number; opacity: number }) {
  const id = useId().replace(/:/g, "");
  const h = 1.732 * size;
  return (
    <svg data-atlas-grid={kind} className="pointer-events-none absolute inset-0 h-full w-full" style={{ opacity }} aria-hidden="true">
      <defs>
        {kind === "square" ? (
          <pattern id={id} width={size} height={size} patternUnits="userSpaceOnUse">
            <path d={`M ${size} 0 L 0 0 0 ${size}`} fill="none" stroke="rgba(255,255,255,0.06)" strokeWidth="1" />
          </pattern>
        ) : (
          <pattern id={id} width={size} height={h} patternUnits="userSpaceOnUse">
            <g fill="none" stroke="rgba(255,255,255,0.08)" strokeWidth="1">
              <polygon
                points={[
                  [size / 2, 0],
                  [size, 0.288 * size],
                  [size, 0.866 * size],
                  [size / 2, 1.154 * size],
                  [0, 0.866 * size],
                  [0, 0.288 * size],
                ]
                  .map(([x, y]) => `${x},${y}`)
                  .join(" ")}
              />
              <polyline
                transform={`translate(${size / 2}, ${0.866 * size})`}
                points={[
                  [0, 0],
                  [size / 2, 0.288 * size],
                  [size / 2, 0.866 * size],
                  [0, 1.154 * size],
                ]
                  .map(([x, y]) => `${x},${y}`)
                  .join(" ")}
              />
            </g>
          </pattern>
        )}
      </defs>
      <rect width="100%" height="100%" fill={`url(#${id})`} />
    </svg>
  );
}
