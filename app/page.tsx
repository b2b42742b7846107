import { defaultMetadata, LandingPage } from "@/web/site";

export const metadata = defaultMetadata("/");

export default function HomePage() {
  return <LandingPage />;
}
