import { LocationsPage } from "@/web/story-bible";

export default function Page() {
  return <LocationsPage />;
}
