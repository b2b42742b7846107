import type { Metadata } from "next";
import type { ReactNode } from "react";
import { RootDocument } from "@/web/foundation/frame/RootDocument";
import "@/web/foundation/styles/globals.css";

export const metadata: Metadata = {
  title: "Tovik - Novel Planning & Writing Platform",
  description: "Professional novel planning and writing platform",
};

export default function RootLayout({ children }: { children: ReactNode }) {
  return <RootDocument>{children}</RootDocument>;
}
