"use client";

import { useEffect, useState } from "react";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";
import { imageSource } from "./derivations";

/**
 * The address that shows a stored image value: web and inline image
 * addresses as they are, bucket paths once signed; null while signing, when
 * signing fails, and for values that are no image address at all, so the
 * caller shows its letter tile or icon.
 */
export function useSignedImage(value: unknown): string | null {
  const source = imageSource(value);
  const path = source?.kind === "stored" ? source.path : null;
  const [signed, setSigned] = useState<{ path: string; url: string | null } | null>(null);
  useEffect(() => {
    if (!path) return;
    let live = true;
    createCharacterImageSignedUrl(path).then(
      (url) => live && setSigned({ path, url }),
      () => live && setSigned({ path, url: null }),
    );
    return () => {
      live = false;
    };
  }, [path]);
  if (!source) return null;
  if (source.kind === "direct") return source.url;
  return signed?.path === path ? signed.url : null;
}
