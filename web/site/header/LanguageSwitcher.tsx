"use client";

import { usePathname, useRouter } from "next/navigation";
import { useRef, useState } from "react";
import { Check, ChevronDown, Search } from "lucide-react";
import { getLocaleInfo, LOCALES } from "@/i18n/locales";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { cn } from "@/web/foundation/ui/cn";
import { useDismiss } from "@/web/foundation/ui/use-dismiss";
import { twinPath } from "../routes";
import { matchLocales } from "./nav";

export function LanguageSwitcher() {
  const { language, setLanguage } = useLanguage();
  const pathname = usePathname();
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const boxRef = useRef<HTMLDivElement>(null);
  useDismiss(open, () => setOpen(false), { event: "mousedown", inside: boxRef });

  const current = getLocaleInfo(language);
  const matches = matchLocales(LOCALES, search);

  const choose = (code: string) => {
    setLanguage(code);
    setOpen(false);
    setSearch("");
    if (!pathname) return;
    // The same page in the new language when the site has it; otherwise the
    // page stays (the blog, say, has only its English address).
    const target = twinPath(pathname, code);
    if (target !== pathname) router.push(target);
  };

  return (
    <div ref={boxRef} className="relative">
      <button
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="inline-flex h-9 items-center gap-1.5 rounded-full px-3 text-sm font-medium text-[var(--text-primary)] hover:bg-[var(--surface-state-hover)]"
      >
        <span className="hidden sm:inline">{current.nativeName}</span>
        <span className="sm:hidden">{current.code.toUpperCase()}</span>
        <ChevronDown aria-hidden="true" className={cn("h-4 w-4 transition-transform", open && "rotate-180")} />
      </button>
      {open && (
        <div className="absolute right-0 top-full z-50 mt-2 flex max-h-96 w-72 flex-col overflow-hidden rounded-2xl border border-[var(--border-ui)] bg-[var(--background-surface)] shadow-xl">
          <label className="flex items-center gap-2 border-b border-[var(--border-ui)] px-3 py-2">
            <Search aria-hidden="true" className="h-4 w-4 text-[var(--text-tertiary)]" />
            <input
              autoFocus
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              placeholder="Search..."
              aria-label="Search..."
              className="w-full bg-transparent text-sm text-[var(--text-primary)] outline-none placeholder:text-[var(--text-tertiary)]"
            />
          </label>
          <ul role="listbox" aria-label="Language" className="overflow-y-auto p-1">
            {matches.length === 0 ? (
              <li className="px-3 py-4 text-center text-sm text-[var(--text-tertiary)]">No languages found</li>
            ) : (
              matches.map((locale) => {
                const selected = locale.code === language;
                return (
                  <li key={locale.code} role="option" aria-selected={selected}>
                    <button
                      type="button"
                      onClick={() => choose(locale.code)}
                      className={cn(
                        "flex w-full items-center justify-between rounded-xl px-3 py-2 text-left hover:bg-[var(--surface-state-hover)]",
                        selected && "bg-[var(--state-layer-primary)]",
                      )}
                    >
                      <span className="flex flex-col">
                        <span className="text-sm font-medium text-[var(--text-primary)]">{locale.nativeName}</span>
                        <span className="text-xs text-[var(--text-tertiary)]">{locale.name}</span>
                      </span>
                      {selected && <Check aria-hidden="true" className="h-4 w-4 text-[var(--primary)]" />}
                    </button>
                  </li>
                );
              })
            )}
          </ul>
        </div>
      )}
    </div>
  );
}
