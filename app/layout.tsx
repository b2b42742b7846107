import type { Metadata } from "next";
import type { ReactNode } from "react";
import { RootDocument } from "@/web/foundation/frame/RootDocument";
import { Header } from "@/web/site";
import "@/web/foundation/styles/globals.css";

export const metadata: Metadata = {
  title: "Tovik - Novel Planning & Writing Platform",
  description: "Professional novel planning and writing platform",
};

export default function RootLayout({ children }: { children: ReactNode }) {
  return <RootDocument header={<Header />}>{children}</RootDocument>;
}
