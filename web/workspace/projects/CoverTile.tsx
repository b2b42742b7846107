"use client";

import { useEffect, useState } from "react";
import { createCharacterImageSignedUrl, type ProjectSettings } from "@/web/foundation/data";
import { cn } from "@/web/foundation/ui/cn";
import { coverLetter, coverSource } from "./project-model";

/** A signed address for an object path, null while it is missing or when signing failed. */
export function useSignedAddress(path: string | null): string | null {
  const [signed, setSigned] = useState<{ path: string; url: string | null } | null>(null);
  useEffect(() => {
    if (!path) return;
    let live = true;
    createCharacterImageSignedUrl(path)
      .then((url) => live && setSigned({ path, url }))
      .catch(() => live && setSigned({ path, url: null }));
    return () => {
      live = false;
    };
  }, [path]);
  return path && signed?.path === path ? signed.url : null;
}

/** The project's cover, or the first letter of its title while there is none to show. */
export function CoverTile({ title, settings, className }: { title: string; settings: ProjectSettings | null; className?: string }) {
  const source = coverSource(settings);
  const signed = useSignedAddress(source.kind === "stored" ? source.path : null);
  const url = source.kind === "address" ? source.url : source.kind === "stored" ? signed : null;
  const [broken, setBroken] = useState<string | null>(null);
  const shown = url && broken !== url ? url : null;
  return (
    <span
      data-cover-tile={shown ? "image" : "letter"}
      className={cn(
        "flex h-11 w-11 shrink-0 items-center justify-center overflow-hidden rounded-2xl bg-[var(--state-layer-primary)] text-lg font-black text-[var(--primary)]",
        className,
      )}
    >
      {shown ? (
        <img src={shown} alt="" className="h-full w-full object-cover" onError={() => setBroken(shown)} />
      ) : (
        coverLetter(title)
      )}
    </span>
  );
}
