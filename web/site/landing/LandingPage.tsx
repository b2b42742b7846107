"use client";

import { useRouter } from "next/navigation";
import { useEffect, useState } from "react";
import { isSupportedLocale } from "@/i18n/locales";
import { isDesktopHost } from "@/web/foundation/host/bridge";
import { useLanguage } from "@/web/foundation/language/LanguageProvider";
import { NotFoundPage } from "../pages/NotFoundPage";
import { StructuredData } from "../StructuredData";
import { Figures, Footer, Platforms, Pricing } from "./bands";
import { ACTIVITY_KEYS, Collaboration } from "./Collaboration";
import { CursorTrail } from "./decorations";
import { Hero, HERO_WORD_KEYS } from "./Hero";
import { Reveal } from "./Reveal";
import { SHOWCASE_TABS, Showcase } from "./Showcase";
import { landingStructuredData } from "./structured-data";

export const HERO_WORD_MS = 2400;
export const SHOWCASE_TAB_MS = 5000;
export const ACTIVITY_MS = 3500;

/**
 * What the start document is showing. The exported landing page is also
 * what the site server answers for an address it has no file for, so an
 * address that is not a landing page ("/", "/index.html" or a language code)
 * is an unknown page.
 */
function isLandingPath(pathname: string): boolean {
  const segments = pathname.split("/").filter(Boolean);
  if (segments.length === 0) return true;
  return segments.length === 1 && (segments[0] === "index.html" || isSupportedLocale(segments[0]));
}

type Place = "unknown" | "host" | "browser" | "not-found";

/** Which of the three the page is; decided once after mounting, as the pre-rendered document cannot know. */
function usePlace(): Place {
  const router = useRouter();
  const [place, setPlace] = useState<Place>("unknown");
  useEffect(() => {
    const host = isDesktopHost();
    // Inside the host the landing page has nothing to offer: the window
    // belongs to the workspace, and Back must not return here.
    if (host) router.replace("/dashboard");
    const timer = window.setTimeout(() => {
      setPlace(host ? "host" : isLandingPath(window.location.pathname) ? "browser" : "not-found");
    }, 0);
    return () => window.clearTimeout(timer);
  }, [router]);
  return place;
}

/** A counter that advances every `ms` milliseconds, wrapping at `count`. */
function useCycle(count: number, ms: number, running: boolean): [number, (value: number) => void] {
  const [value, setValue] = useState(0);
  useEffect(() => {
    if (!running) return;
    const timer = window.setInterval(() => setValue((current) => (current + 1) % count), ms);
    return () => window.clearInterval(timer);
  }, [count, ms, running]);
  return [value, setValue];
}

export function LandingPage() {
  const { language } = useLanguage();
  const place = usePlace();
  const running = place === "browser";
  const [word] = useCycle(HERO_WORD_KEYS.length, HERO_WORD_MS, running);
  // Choosing a tab does not restart the cycle: the next tick moves on from the chosen tab.
  const [tab, setTab] = useCycle(SHOWCASE_TABS.length, SHOWCASE_TAB_MS, running);
  const [activity] = useCycle(ACTIVITY_KEYS.length, ACTIVITY_MS, running);

  if (place === "not-found") return <NotFoundPage />;
  // The pre-rendered document, and the page forever inside the host, is an empty block.
  if (place !== "browser") return <div data-landing="" />;

  return (
    <div data-landing="" className="relative w-full overflow-x-hidden">
      <StructuredData data={landingStructuredData(language)} />
      <CursorTrail />
      <Hero wordIndex={word} />
      <Reveal className="px-4 py-20 md:px-8">
        <Figures />
      </Reveal>
      <Reveal id="features" className="px-4 py-24 md:px-8">
        <Showcase active={tab} onSelect={setTab} />
      </Reveal>
      <Reveal className="px-4 py-24 md:px-8">
        <Collaboration activity={activity} />
      </Reveal>
      <Reveal className="relative px-4 py-24 md:px-8">
        <Pricing />
      </Reveal>
      <Reveal className="px-4 py-24 md:px-8">
        <Platforms />
      </Reveal>
      <Reveal>
        <Footer />
      </Reveal>
    </div>
  );
}
