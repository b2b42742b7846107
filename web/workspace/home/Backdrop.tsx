"use client";

import { motion } from "motion/react";
import { useEffect, useState } from "react";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";
import type { BackdropImage, BackdropWord } from "./backdrop";

/**
 * Drift timings are picked once per mount: they vary between visits on
 * purpose, while the positions (from the backdrop model) never do.
 */
function useDriftSeconds(base: number, spread: number): number {
  return useState(() => base + spread * Math.random())[0];
}

function DriftingWord({ word }: { word: BackdropWord }) {
  const upSeconds = useDriftSeconds(20, 14);
  const sideSeconds = useDriftSeconds(24, 12);
  return (
    <motion.span
      aria-hidden="true"
      data-backdrop-word={word.kind}
      className="pointer-events-none absolute select-none whitespace-nowrap uppercase"
      style={{
        left: `${word.x}%`,
        top: `${word.y}%`,
        rotate: `${word.rotationDeg}deg`,
        fontSize: `${word.sizePx}px`,
        color: word.colour,
        fontWeight: 900,
        letterSpacing: "-0.06em",
        fontFamily: "'Space Grotesk', 'Inter', sans-serif",
        mixBlendMode: "plus-lighter",
      }}
      initial={{ opacity: 0, scale: 0.94, y: 6 }}
      animate={{ opacity: word.opacity, scale: 1, y: 0 }}
      transition={{ duration: 1.8, delay: word.delayS }}
    >
      <motion.span
        className="inline-block"
        animate={{ y: [0, -word.driftPx, 0], x: [0, 0.4 * word.driftPx, 0] }}
        transition={{
          y: { duration: upSeconds, repeat: Infinity, ease: "easeInOut" },
          x: { duration: sideSeconds, repeat: Infinity, ease: "easeInOut" },
        }}
      >
        {word.text}
      </motion.span>
    </motion.span>
  );
}

/** Shows nothing until the picture's signed address is known; a failed signing shows nothing at all. */
function DriftingImage({ image }: { image: BackdropImage }) {
  const [src, setSrc] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    createCharacterImageSignedUrl(image.path)
      .then((url) => {
        if (live) setSrc(url);
      })
      .catch(() => {
        if (live) setSrc(null);
      });
    return () => {
      live = false;
    };
  }, [image.path]);
  if (!src) return null;
  return (
    <motion.div
      aria-hidden="true"
      data-backdrop-image={image.path}
      className="pointer-events-none absolute select-none"
      style={{ left: `${image.x}%`, top: `${image.y}%`, width: image.widthPx }}
      initial={{ opacity: 0, scale: 0.85, y: 24, rotate: image.rotationDeg - 8 }}
      animate={{ opacity: 1, scale: 1, y: 0, rotate: image.rotationDeg }}
      transition={{ duration: 2.4, delay: image.delayS }}
    >
      <motion.div
        animate={{ y: [0, -image.driftPx, 0], rotate: [0, 1.2, 0] }}
        transition={{
          y: { duration: 18 + 4 * image.delayS, repeat: Infinity, ease: "easeInOut" },
          rotate: { duration: 26 + 4 * image.delayS, repeat: Infinity, ease: "easeInOut" },
        }}
        className="bg-[var(--background-surface)] p-2 pb-4 shadow-[0_30px_60px_-15px_rgba(0,0,0,0.55)]"
      >
        <img src={src} alt="" className="aspect-[4/5] w-full object-cover [filter:saturate(0.7)_contrast(1.05)_brightness(0.92)]" />
        {image.caption ? (
          <p className="mt-2 truncate text-center text-[0.6rem] font-bold uppercase tracking-[0.2em] text-[var(--text-tertiary)]">{image.caption}</p>
        ) : null}
      </motion.div>
    </motion.div>
  );
}

const GLOWS = [
  { colour: "rgba(91,155,255,0.18)", size: 520, place: "left-[-10%] top-1/4", to: 0.55, duration: 1.4, delay: 0 },
  { colour: "rgba(183,109,255,0.16)", size: 460, place: "right-[-8%] top-[-10%]", to: 0.5, duration: 1.6, delay: 0.2 },
  { colour: "rgba(34,211,238,0.14)", size: 560, place: "right-[5%] bottom-[-20%]", to: 0.45, duration: 1.8, delay: 0.35 },
];

/** Everything behind the hero's content, back to front. */
export function HeroBackdrop({ words, images }: { words: BackdropWord[]; images: BackdropImage[] }) {
  return (
    <div className="pointer-events-none absolute inset-0 overflow-hidden" aria-hidden="true">
      {GLOWS.map((glow) => (
        <motion.div
          key={glow.colour}
          className={`absolute rounded-full blur-3xl ${glow.place}`}
          style={{ width: glow.size, height: glow.size, background: glow.colour }}
          initial={{ opacity: 0 }}
          animate={{ opacity: glow.to }}
          transition={{ duration: glow.duration, delay: glow.delay }}
        />
      ))}
      <div className="absolute inset-0 hidden md:block" data-backdrop="">
        {words.map((word) => (
          <DriftingWord key={word.seed} word={word} />
        ))}
        {images.map((image) => (
          <DriftingImage key={image.path} image={image} />
        ))}
      </div>
      <div
        className="absolute inset-0"
        style={{
          background:
            "radial-gradient(ellipse 65% 55% at 28% 45%, var(--background-app) 0%, color-mix(in srgb, var(--background-app) 85%, transparent) 28%, transparent 70%)",
        }}
      />
      <div className="absolute inset-x-0 bottom-0 h-[40%] bg-gradient-to-b from-transparent to-[var(--background-app)]" />
      <div
        className="absolute inset-0 opacity-[0.035]"
        style={{
          backgroundImage:
            "url(\"data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='160' height='160'><filter id='n'><feTurbulence type='fractalNoise' baseFrequency='0.9' numOctaves='2' stitchTiles='stitch'/></filter><rect width='100%' height='100%' filter='url(%23n)'/></svg>\")",
        }}
      />
    </div>
  );
}
