"use client";

import { useEffect, useState } from "react";
import { createCharacterImageSignedUrl } from "@/web/foundation/data";

/**
 * The address that shows a stored image value: empty has none, an absolute
 * "http" address (and "data:" where `allowData` is set) is used unchanged,
 * anything else is a storage path that gets a signed address; a path that
 * cannot be signed has none. `loading` is true while a signature is awaited.
 */
export function useImageAddress(value: string, allowData = true): { url: string | null; loading: boolean } {
  const direct = value.startsWith("http") || (allowData && value.startsWith("data:"));
  const [signed, setSigned] = useState<{ path: string; url: string | null } | null>(null);
  useEffect(() => {
    if (!value || direct) return;
    let live = true;
    createCharacterImageSignedUrl(value)
      .then((url) => {
        if (live) setSigned({ path: value, url });
      })
      .catch(() => {
        if (live) setSigned({ path: value, url: null });
      });
    return () => {
      live = false;
    };
  }, [value, direct]);
  if (!value) return { url: null, loading: false };
  if (direct) return { url: value, loading: false };
  if (signed?.path === value) return { url: signed.url, loading: false };
  return { url: null, loading: true };
}
