import type { Metadata } from "next";
import type { ReactNode } from "react";
import { RootDocument } from "@/web/foundation/frame/RootDocument";
import { defaultMetadata, Header, SITE_ORIGIN } from "@/web/site";
import "@/web/foundation/styles/globals.css";

// The default head of every page that does not set its own (the workspace
// and account pages). It names no canonical address or language alternates:
// the layout cannot know the page's own address, and pointing every such page
// at the landing page would be wrong.
const { alternates: _alternates, ...defaults } = defaultMetadata("/");

export const metadata: Metadata = {
  ...defaults,
  metadataBase: new URL(SITE_ORIGIN),
  openGraph: { ...defaults.openGraph, url: undefined },
};

export default function RootLayout({ children }: { children: ReactNode }) {
  return <RootDocument header={<Header />}>{children}</RootDocument>;
}
