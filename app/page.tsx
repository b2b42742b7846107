import { StartPage } from "@/web/site";

export default function HomePage() {
  return <StartPage />;
}
